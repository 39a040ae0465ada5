/*
 * Checks the description of a logical drive and of the chunks it is built from. A ChunkSpec names
 * its member as a drive, an array or a logical drive, and its setters keep these from mixing.
 * LogicalDriveSpec collects chunks along with settings and a name of limited length; reset
 * prepares it for another use but keeps some of the settings.
 */
#include "RaidLib/types/Addr.h"
#include "RaidLib/types/LogicalDriveSpec.h"

#include <gtest/gtest.h>

#include <string>

namespace RaidLibTest {
namespace {

constexpr uint64_t U = Addr::Unset;

struct Ids {
    uint64_t logical, channel, device, array;
    bool operator==(const Ids& o) const
    {
        return logical == o.logical && channel == o.channel && device == o.device &&
               array == o.array;
    }
};
// Gathers the four member ids so that one comparison catches a setter that touches an id it should
// leave alone.
Ids idsOf(const ChunkSpec& c) { return {c.logicalID, c.channelID, c.deviceID, c.arrayID}; }

// Sets every kind of member at once, so each id that a setter clears, or fails to clear, is
// visible.
ChunkSpec withAll()
{
    ChunkSpec c;
    c.logicalID = 3;
    c.channelID = 4;
    c.deviceID = 5;
    c.arrayID = 1;
    return c;
}

TEST(ChunkSpec, SettersKeepTheKindsOfMemberApart)
{
    struct Case {
        const char* what;
        void (*set)(ChunkSpec&);
        Ids expected;
    };
    // A setter clears the other kinds only when its own ids are really set. Device U leaves
    // logical drive 3 and array 1 in place, and an unset logical drive id overwrites just that
    // field. Array 0 is a real id and does clear the rest.
    const Case cases[] = {
        {"drive", [](ChunkSpec& c) { c.setHardDriveID(2, 5); }, {U, 2, 5, U}},
        {"half a drive", [](ChunkSpec& c) { c.setHardDriveID(2, U); }, {3, 2, U, 1}},
        {"array 0", [](ChunkSpec& c) { c.setArrayID(0); }, {U, U, U, 0}},
        {"logical drive", [](ChunkSpec& c) { c.setLogicalID(7); }, {7, U, U, U}},
        {"unset logical drive", [](ChunkSpec& c) { c.setLogicalID(U); }, {U, 4, 5, 1}},
    };
    for (const Case& c : cases) {
        ChunkSpec chunk = withAll();
        c.set(chunk);
        EXPECT_TRUE(idsOf(chunk) == c.expected) << c.what;
    }
}

TEST(ChunkSpec, BuiltFromTheCRecordWithoutSignExtension)
{
    // Every id has its top bit set, so sign extension would yield 64 one bits instead of
    // 4294967295. The record carries no array id, which therefore stays unset.
    chunkspec record = {0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff,
                        0xffffffff, 0xffffffff, 2};
    ChunkSpec c(record);
    EXPECT_TRUE(idsOf(c) == (Ids{4294967295u, 4294967295u, 4294967295u, U}));
    EXPECT_EQ(c.start, 4294967295u);
    EXPECT_EQ(c.size, 4294967295u);
    EXPECT_EQ(c.group, 4294967295u);
    EXPECT_EQ(static_cast<int>(c.type), 2);

    ChunkSpec fresh;
    EXPECT_TRUE(idsOf(fresh) == (Ids{U, U, U, U}));
    EXPECT_EQ(fresh.start + fresh.size + fresh.group, 0u);
}

TEST(LogicalDriveSpec, DefaultsAndReset)
{
    LogicalDriveSpec spec;
    EXPECT_EQ(static_cast<int64_t>(spec.raidLevel), 0x7fffffff);
    EXPECT_EQ(static_cast<int>(spec.stripeSize), 1);
    EXPECT_EQ(static_cast<int>(spec.taskPriority), 2);
    EXPECT_EQ(spec.readCache, 2);
    EXPECT_EQ(spec.writeCache, 2);
    EXPECT_STREQ(spec.name, "");

    spec.addChunk(0, 1, 0, 100, 0, static_cast<EnumChunkType>(0), U);
    spec.addChunk(0, 2, 0, 100, 0, static_cast<EnumChunkType>(0), U);
    spec.addChunk(0, 3, 0, 100, 0, static_cast<EnumChunkType>(0), U);
    EXPECT_EQ(spec.chunks[2].deviceID, 3u);
    EXPECT_EQ(spec.chunks[2].logicalID, U);
    // These two settings survive the reset below, while the chunks and initMethod do not. Code
    // that reuses a spec must set them again if the next drive needs other values.
    spec.blockSize = 4096;
    spec.usableBlocks = 12345;
    spec.initMethod = 4;
    spec.reset(static_cast<EnumRaidLevel>(5), static_cast<EnumStripeSize>(3), "data");
    EXPECT_TRUE(spec.chunks.empty());
    EXPECT_EQ(spec.initMethod, 0);
    EXPECT_EQ(spec.blockSize, 4096) << "settings after ssdCacheDrive keep their values";
    EXPECT_EQ(spec.usableBlocks, 12345u);
    EXPECT_EQ(static_cast<int>(spec.raidLevel), 5);
    EXPECT_STREQ(spec.name, "data");
}

TEST(LogicalDriveSpec, NamesAreCutTo31Characters)
{
    const std::string forty(40, 'n');
    LogicalDriveSpec spec(static_cast<EnumRaidLevel>(1), static_cast<EnumStripeSize>(1),
                          forty.c_str());
    // 31 characters and the terminating zero take 32 bytes.
    EXPECT_EQ(std::string(spec.name), forty.substr(0, 31));
    spec.setName(nullptr);
    EXPECT_STREQ(spec.name, "");
    // A two-byte character in bytes 31 and 32 goes whole.
    const std::string thirty(30, 'n');
    // The two-byte character starts at byte 31, so its second half would not fit. The cut falls
    // back to 30 bytes, and the x behind it is not moved up.
    spec.setName((thirty + "\xC3\xA9x").c_str());
    EXPECT_EQ(std::string(spec.name), thirty);
    // Here the x takes byte 31 and stays; the character after it is dropped whole.
    spec.setName((thirty + "x\xC3\xA9").c_str());
    EXPECT_EQ(std::string(spec.name), thirty + "x");
}

} // namespace
} // namespace RaidLibTest
