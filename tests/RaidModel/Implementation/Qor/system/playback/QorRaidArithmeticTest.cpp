// The RAID and space arithmetic of configuration playback: saved sizes in
// sectors, minimum member counts, the RAID-6 factors and limits, chunk
// sizes per RAID level, stripe alignment, span numbers by position and
// across enclosures, and the free-space search with its result codes.
#include "tests/RaidModel/Implementation/Qor/PlaybackArithmeticWorld.h"

#include "RaidModel/Interface/objects/logical/LogicalDrive.h"

#include <gmock/gmock.h>

namespace QorTest {
namespace {

using ::testing::ElementsAre;

using ArithmeticTest = PlaybackArithmeticWorld;

TEST_F(ArithmeticTest, SavedSizesBecomeSectorsWithTenMegabytesAdded)
{
    const struct {
        unsigned long long size;
        int unit;
        bool accepted;
        unsigned long long sectors;
    } rows[] = {
        {100, 0, true, 225280},
        {1, 1, true, 2117632},
        {1, 2, true, (1ULL << 31) + 20480},
        {0, 0, true, 20480},
        {5, 3, false, 777},
        {5, -1, false, 777},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.unit);
        system.m_userSize = 777;
        EXPECT_EQ(system.sizeInSectors(row.size, row.unit), row.accepted);
        EXPECT_EQ(system.m_userSize, row.sectors);
    }
}

TEST_F(ArithmeticTest, MinimumMemberCountsByLevel)
{
    const std::pair<EnumRaidLevel, unsigned> rows[] = {
        {RAID_SIMPLE_VOLUME, 1}, {RAID_0, 2}, {RAID_RAID_VOLUME, 2}, {RAID_61, 2}, {static_cast<EnumRaidLevel>(99), 2},
        {RAID_1E, 3}, {RAID_5, 3}, {RAID_5EE, 4}, {RAID_10, 4}, {RAID_6_REED_SOLOMON, 4},
        {RAID_1E0, 6}, {RAID_50, 6}, {RAID_60, 8}, {RAID_60_REED_SOLOMON, 8},
    };
    for (const auto& row : rows)
        EXPECT_EQ(QorSystem::getMinimumDriveCount(row.first), row.second) << row.first;
}

TEST_F(ArithmeticTest, RaidSixFactorsAndStripeLimits)
{
    unsigned long params[3];
    QorSystem::get_raid6_params(params, 8, RAID_6);
    EXPECT_THAT(params, ElementsAre(8u, 8u, 24u));
    QorSystem::get_raid6_params(params, 12, RAID_6_REED_SOLOMON);
    EXPECT_THAT(params, ElementsAre(12u, 2u, 10u));
    QorSystem::get_raid6_params(params, 3, RAID_6);
    EXPECT_THAT(params, ElementsAre(0u, 0u, 0u));
    QorSystem::get_raid6_params(params, 8, RAID_5);
    EXPECT_THAT(params, ElementsAre(0u, 0u, 0u));

    // 256 KB times P + Q = 32 is exactly 8 MiB.
    EXPECT_EQ(QorSystem::check_raid6_limits(8, static_cast<EnumStripeSize>(256), RAID_6), 0);
    EXPECT_EQ(QorSystem::check_raid6_limits(8, static_cast<EnumStripeSize>(512), RAID_6), 5);
    EXPECT_EQ(QorSystem::check_raid6_limits(33, static_cast<EnumStripeSize>(16), RAID_6_REED_SOLOMON), 1);
    EXPECT_EQ(QorSystem::check_raid6_limits(20, static_cast<EnumStripeSize>(1024), RAID_6), 0);

    unsigned long long chunk = 5;
    EXPECT_EQ(QorSystem::set_raid6_chunksize(1200, chunk, 12, RAID_6_REED_SOLOMON), 0);
    EXPECT_EQ(chunk, 120u);
    // The controller's cycle: 5 members keep half of it for data, 7
    // members two thirds, so each member holds that share of the size.
    EXPECT_EQ(QorSystem::set_raid6_chunksize(1000, chunk, 5, RAID_6), 0);
    EXPECT_EQ(chunk, 400u);
    EXPECT_EQ(QorSystem::set_raid6_chunksize(1000, chunk, 7, RAID_6), 0);
    EXPECT_EQ(chunk, 213u);
    // The factors of 17 to 32 drives of RAID 6 are not known: refused like
    // a count missing from the table, never a division by zero.
    chunk = 5;
    EXPECT_EQ(QorSystem::set_raid6_chunksize(1000000, chunk, 20, RAID_6), 1);
    EXPECT_EQ(chunk, 5u);
    EXPECT_EQ(QorSystem::set_raid6_chunksize(1000000, chunk, 3, RAID_6), 1);
}

TEST_F(ArithmeticTest, ChunkSizePerLevel)
{
    const struct {
        EnumRaidLevel level;
        unsigned members;
        int spans;
        unsigned long long size;
        int code;
        unsigned long long chunk;
        std::vector<uint64_t> groups;
    } rows[] = {
        {RAID_0, 3, 2, 3000001, 0, 1000001, {0, 0, 0}},
        {RAID_1, 2, 2, 3000001, 0, 3000001, {0, 0}},
        // Joined end to end, each member holds its part.
        {RAID_SPANNED_VOLUME, 2, 2, 77, 0, 39, {0, 0}},
        {RAID_SPANNED_VOLUME, 3, 2, 3000001, 0, 1000001, {0, 0, 0}},
        {RAID_1E, 3, 2, 3000001, 0, 2000002, {0, 0, 0}},
        {RAID_5, 4, 2, 3000001, 0, 1000001, {0, 0, 0, 0}},
        {RAID_5EE, 5, 2, 3000001, 0, 1000001, {0, 0, 0, 0, 0}},
        {RAID_10, 5, 2, 3000001, 1, 0, {0, 0, 0, 0, 0}},
        {RAID_10, 4, 2, 3000001, 0, 1500002, {0, 0, 1, 1}},
        {RAID_10, 6, 2, 6000000, 0, 2000000, {0, 0, 1, 1, 2, 2}},
        {RAID_50, 6, 2, 4000001, 0, 1000001, {0, 0, 0, 1, 1, 1}},
        {RAID_50, 6, 3, 4000001, 1, 0, {0, 0, 0, 0, 0, 0}},
        {RAID_50, 7, 2, 4000001, 1, 0, {0, 0, 0, 0, 0, 0, 0}},
        {RAID_60_REED_SOLOMON, 8, 2, 4000000, 0, 1000000, {0, 0, 0, 0, 1, 1, 1, 1}},
        {RAID_60, 10, 2, 6000001, 0, 1200000, {0, 0, 0, 0, 0, 1, 1, 1, 1, 1}},
        {RAID_6_REED_SOLOMON, 12, 2, 1200000, 0, 120000, {}},
        {RAID_6, 8, 2, 600000, 0, 100000, {}},
        {RAID_6, 5, 2, 600000, 0, 240000, {}},
        {RAID_6, 7, 2, 600001, 0, 128571, {}},
        {RAID_3, 3, 2, 100, 1, 0, {}},
        {RAID_RAID_VOLUME, 2, 2, 100, 1, 0, {}},
        {static_cast<EnumRaidLevel>(20), 2, 2, 100, 1, 0, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.level << " of " << row.members);
        system.m_spec = std::make_unique<LogicalDriveSpec>();
        std::vector<unsigned long> devices;
        for (unsigned i = 0; i < row.members; ++i)
            devices.push_back(i);
        members(devices);
        system.m_raidLevel = row.level;
        system.m_numSpans = row.spans;
        system.m_userSize = row.size;
        system.m_stripeSize = 64;
        system.m_chunkSize = 0;
        EXPECT_EQ(system.chunkSizeForLevel(row.level), row.code);
        if (row.code == 0) {
            EXPECT_EQ(system.m_chunkSize, row.chunk);
        }
        if (!row.groups.empty()) {
            EXPECT_EQ(groups(), row.groups);
        }
    }
}

TEST_F(ArithmeticTest, ChunksRoundUpToTheStripe)
{
    const struct {
        int stripe;
        unsigned long long chunk;
        unsigned long long aligned;
    } rows[] = {
        {256, 1000001, 1000448}, {256, 1000448, 1000448}, {64, 129, 256}, {32, 129, 256}, {16, 1, 128}, {16, 0, 0},
    };
    for (const auto& row : rows) {
        system.m_stripeSize = row.stripe;
        EXPECT_EQ(system.alignToStripe(row.chunk), row.aligned) << row.stripe << " " << row.chunk;
    }
}

TEST_F(ArithmeticTest, SpansByPositionNeedEnoughChunks)
{
    members({0, 1, 2, 3, 4});
    system.m_raidLevel = RAID_50;
    system.m_numSpans = 2;
    system.m_driveCount = 6; // one more member than the list holds
    EXPECT_EQ(system.setSpannedArrays(), -30);
    EXPECT_EQ(groups(), (std::vector<uint64_t>{0, 0, 0, 1, 1}));
}

TEST_F(ArithmeticTest, SpansAcrossEnclosuresTakeOneMemberOfEachEnclosure)
{
    addDrive(0, 1 << 20, 1);
    addDrive(1, 1 << 20, 1);
    addDrive(2, 1 << 20, 2);
    addDrive(3, 1 << 20, 2);
    members({0, 2, 1, 3});
    system.m_raidLevel = RAID_10;
    system.configEnclRedundancy(adapter.get());
    EXPECT_EQ(system.m_numSpans, 2);
    EXPECT_EQ(groups(), (std::vector<uint64_t>{1, 1, 0, 0}));

    // Unequal counts per enclosure change nothing.
    addDrive(4, 1 << 20, 2);
    addDrive(5, 1 << 20, 2);
    system.m_spec = std::make_unique<LogicalDriveSpec>();
    members({0, 1, 2, 3, 4, 5});
    system.m_numSpans = 7;
    system.configEnclRedundancy(adapter.get());
    EXPECT_EQ(system.m_numSpans, 7);
    EXPECT_EQ(groups(), (std::vector<uint64_t>(6, 0)));

    // A member without an enclosure number ends it too.
    addDrive(6, 1 << 20);
    system.m_spec = std::make_unique<LogicalDriveSpec>();
    members({0, 6});
    system.configEnclRedundancy(adapter.get());
    EXPECT_EQ(system.m_numSpans, 7);
}

TEST_F(ArithmeticTest, ChunkListFromMembersRefusesARepeatedDrive)
{
    unsigned int count = 9;
    EXPECT_TRUE(system.buildChunkSpec(nullptr, {0, 1, 0, 2, 5}, 0, count));
    EXPECT_EQ(count, 2u);
    ASSERT_EQ(system.m_spec->chunks.size(), 2u);
    EXPECT_EQ(system.m_spec->chunks[1].deviceID, 2u);
    EXPECT_EQ(system.m_spec->chunks[1].logicalID, 0x7fffffffu);

    system.m_spec = std::make_unique<LogicalDriveSpec>();
    EXPECT_FALSE(system.buildChunkSpec(nullptr, {0, 1, 0, 2, 0, 1}, 0, count));
    EXPECT_EQ(count, 2u);
}

TEST_F(ArithmeticTest, FreeSpaceSearchResults)
{
    HardDrive* busy = addDrive(0, 1 << 20);
    addDrive(1, 1 << 20);
    addDrive(2, 1 << 20);
    members({0, 1, 2});
    busy->taskInProgress = true;
    unsigned long long chunk = 0;
    EXPECT_EQ(system.findChunkSpace(adapter.get(), chunk, RAID_5, 3), 4);
    busy->taskInProgress = false;
    busy->setStateProperty(PD_STATE_HOT_SPARE);
    EXPECT_EQ(system.findChunkSpace(adapter.get(), chunk, RAID_5, 3), 4);
    busy->setStateProperty(PD_STATE_READY);

    // The largest hole, rounded to 1 MiB, on every member.
    EXPECT_EQ(system.findChunkSpace(adapter.get(), chunk, RAID_5, 3), 0);
    EXPECT_EQ(chunk, ((1u << 20) - 128) / 2048 * 2048);
    for (const ChunkSpec& member : system.m_spec->chunks) {
        EXPECT_EQ(member.start, 128u);
        EXPECT_EQ(member.size, chunk);
    }
    // An explicit size larger than any hole; one that fits.
    chunk = 1 << 20;
    EXPECT_EQ(system.findChunkSpace(adapter.get(), chunk, RAID_5, 3), 2);
    chunk = 4096;
    EXPECT_EQ(system.findChunkSpace(adapter.get(), chunk, RAID_5, 3), 0);
    EXPECT_EQ(system.m_spec->chunks[0].size, 4096u);

    // A member that is not there.
    system.m_spec = std::make_unique<LogicalDriveSpec>();
    members({0, 9});
    EXPECT_EQ(system.findChunkSpace(adapter.get(), chunk, RAID_1, 2), 4);
    // A member in the SSD-cache pool of a controller that has the pool.
    system.m_spec = std::make_unique<LogicalDriveSpec>();
    members({0, 1});
    busy->TembraAssigned = true;
    adapter->flags[featTembraSupport] = 1;
    EXPECT_EQ(system.findChunkSpace(adapter.get(), chunk, RAID_1, 2), 4);
}

TEST_F(ArithmeticTest, WithoutSixtyFourBitAddressingTheChunksStayWithinThirtyTwoBits)
{
    // Holes larger than 2097151 MiB on each of 3 members, no size given.
    for (unsigned long device = 0; device < 3; ++device)
        addDrive(device, 5000000000ULL);
    members({0, 1, 2});
    unsigned long long chunk = 0;
    EXPECT_EQ(system.findChunkSpace(adapter.get(), chunk, RAID_5, 3), 0);
    EXPECT_EQ(chunk, (2097151ULL / 3) * 2048);
    // An explicit size whose total does not fit.
    chunk = 2000000000ULL;
    EXPECT_EQ(system.findChunkSpace(adapter.get(), chunk, RAID_5, 3), 7);
    // With 64-bit addressing the whole hole is used.
    adapter->flags[feat64BitLBA] = 1;
    chunk = 0;
    EXPECT_EQ(system.findChunkSpace(adapter.get(), chunk, RAID_5, 3), 0);
    EXPECT_EQ(chunk, (5000000000ULL - 128) / 2048 * 2048);
}

TEST_F(ArithmeticTest, AHoleOfFourGibiSectorsIsClampedNotReadAsZero)
{
    // 4294967296 sectors free after the reserved start: without 64-bit
    // addressing the hole counts as 4294967295 sectors, not as 0.
    addDrive(0, 4294967296ULL + 128);
    members({0});
    unsigned long long chunk = 0;
    EXPECT_EQ(system.findChunkSpace(adapter.get(), chunk, RAID_0, 1), 0);
    EXPECT_EQ(chunk, 4294967295ULL / 128 * 128 / 2048 * 2048);
}

TEST_F(ArithmeticTest, SimpleVolumesShareTheSizeByMemberSize)
{
    addDrive(0, 1048576);
    addDrive(1, 3145728);
    members({0, 1});
    system.m_spec->setName("vol");
    unsigned long long total = 2097152;
    EXPECT_EQ(system.findChunkSpace(adapter.get(), total, RAID_SIMPLE_VOLUME, 2), 0);
    ASSERT_EQ(system.m_spec->chunks.size(), 2u);
    EXPECT_STREQ(system.m_spec->name, "vol");
    EXPECT_EQ(system.m_spec->chunks[0].size, 524288u);
    EXPECT_EQ(system.m_spec->chunks[0].start, 128u);
    EXPECT_EQ(system.m_spec->chunks[1].size, 1572864u);
    // A total no member can hold its share of.
    total = 8000000;
    EXPECT_EQ(system.findChunkSpace(adapter.get(), total, RAID_SIMPLE_VOLUME, 2), 2);
}

TEST_F(ArithmeticTest, AJbodTakenWholeGetsItsLargestHole)
{
    addDrive(0, 1000000);
    members({0});
    system.m_promoteJBOD = true;
    unsigned long long chunk = 0;
    EXPECT_EQ(system.findChunkSpace(adapter.get(), chunk, RAID_SIMPLE_VOLUME, 1), 0);
    ASSERT_EQ(system.m_spec->chunks.size(), 1u);
    EXPECT_EQ(system.m_spec->chunks[0].start, 128u);
    EXPECT_EQ(system.m_spec->chunks[0].size, (1000000u - 128) / 2048 * 2048);
    members({0});
    EXPECT_EQ(system.findChunkSpace(adapter.get(), chunk, RAID_SIMPLE_VOLUME, 1), 4);
}

} // namespace
} // namespace QorTest
