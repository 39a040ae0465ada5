/*
 * Drives two snapshot queries against simulated logical drives: the size estimate for a snapshot's
 * backing store and the statistics of an existing snapshot. A test writes an entry into the shared
 * drive model, calls the query and compares the filled structure with hand-computed values.
 * Refusals arrive in two ways, as a returned status or as a raised one caught through raised(),
 * and the tests keep the two apart.
 */
#include "fsaapi/logical/snapshots/FsaSnapshotQueries.h"
#include "tests/fsaapi/CtRequestFixture.h"
#include "simulator/aac/logical/AacSnapshotDrives.h"
#include "simulator/kernel/SimBytes.h"

#include <cstring>

namespace {

class SnapshotQueriesTest : public CtRequestFixture {
protected:
    void SetUp() override
    {
        // The drive numbers used below, including the absent drive 9, lie under both limits, so a
        // limit does not explain its refusal.
        context()->m_generalInfo.fsaMaxAccessibleContainers = 32;
        context()->m_generalInfo.fsaMaxContainerNumber = 64;
        drives = Sim::AacSnapshotDrives::install(*adapter.adapter);
    }
    std::shared_ptr<Sim::AacSnapshotDrives> drives;
};

TEST_F(SnapshotQueriesTest, TheBackingSizeFollowsTheDriveAndTheChunk)
{
    // fullBlocks is the drive itself, plus a bitmap with one bit per chunk rounded up to whole
    // 512-byte blocks, plus 8 blocks. For 1 TiB in 64 KiB chunks, 0x80000000 / 128 gives 2^24
    // bits, which is 2 MiB or 4096 blocks.
    struct Case {
        uint64_t blocks;
        uint32_t chunkBytes;
        uint64_t fullBlocks;
        uint32_t unitBytes;
    };
    // In the third case 0x800400 / 128 is 65544 chunks, so 8193 bitmap bytes, one more than 16
    // blocks hold. In the fourth, 1000 bytes count as one block; rounding up to two would halve
    // the 65536 bitmap blocks. The copy unit follows the drive's size: the same 64 KiB chunk gives
    // 65536 for 1 TiB and 16384 just above 4 GiB.
    const Case cases[] = {
        {0x80000000ull, 65536, 0x80000000ull + 4096 + 8, 65536}, // 1 TiB, 64 KiB chunks
        {0x800000, 512, 0x800000 + 2048 + 8, 8192},               // 4 GiB, the smallest chunk
        {0x800400, 65536, 0x800400 + 17 + 8, 16384},              // a bitmap byte more: a block more
        {0x10000000, 1000, 0x10000000 + 65536 + 8, 32768},        // a chunk of part blocks counts whole ones
        // 4 TiB: the block count does not fit 32 bits and is taken whole.
        {0x200000000ull, 65536, 0x200000000ull + 16384 + 8, 65536},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.blocks << "/" << c.chunkBytes);
        drives->drives[2] = {1, c.blocks, {}};
        FSA_SNAPSHOT_SIZE size{};
        EXPECT_EQ(FsaSnapshotSizeEstimate(context(), 2, c.chunkBytes, &size), FSA_STS_SUCCESS);
        EXPECT_EQ(size.minimumBytes, 0xA00000u);
        EXPECT_EQ(size.fullBytes, c.fullBlocks * 512);
        EXPECT_EQ(size.copyUnitBytes, c.unitBytes);
    }

    // A chunk below one block is refused before anything is asked.
    adapter.adapter->clearRequests();
    FSA_SNAPSHOT_SIZE size{};
    EXPECT_EQ(FsaSnapshotSizeEstimate(context(), 2, 511, &size), 26);
    EXPECT_EQ(sentCount(), 0u);
    EXPECT_EQ(raised([&] { FsaSnapshotSizeEstimate(context(), 9, 65536, &size); }), FSA_STS_CONTAINER_NOT_FOUND);
}

std::vector<unsigned char> statistics(uint32_t alive, uint64_t total72, uint64_t done80, uint32_t w12, uint32_t w16)
{
    // Words 24 to 64 hold their own offset, so an expected sum such as 24 + 28 + 32 shows which
    // source words were added.
    std::vector<unsigned char> info(96, 0);
    Sim::putLe32(info.data(), 4, alive);
    Sim::putLe32(info.data(), 8, 11);
    Sim::putLe32(info.data(), 12, w12);
    Sim::putLe32(info.data(), 16, w16);
    for (uint32_t offset = 24; offset <= 64; offset += 4)
        Sim::putLe32(info.data(), offset, offset);
    for (size_t byte = 0; byte < 8; ++byte) {
        info[72 + byte] = static_cast<unsigned char>(total72 >> (8 * byte));
        info[80 + byte] = static_cast<unsigned char>(done80 >> (8 * byte));
    }
    return info;
}

TEST_F(SnapshotQueriesTest, StatisticsComeFromTheSnapshotsRecord)
{
    struct Case {
        std::vector<unsigned char> info;
        uint32_t word1;
    };
    // Word 1 is done * 1000 / total: 1000 * 1000 / 4000 = 250, and from the 32-bit words 2 * 1000
    // / 8 = 250. The 9, 9 in the first case would give 1000 if they were used in place of the
    // 64-bit pair.
    const Case cases[] = {
        {statistics(1, 4000, 1000, 9, 9), 250},
        {statistics(1, 0, 1000, 8, 2), 250},                 // no 64-bit total: the 32-bit words
        {statistics(1, 0, 0, 0, 5), 0xABABABAB},              // no totals at all: left as it was
        {statistics(1, 1ull << 62, 1ull << 62, 0, 0), 1000}, // a product beyond 64 bits
    };
    for (const Case& c : cases) {
        drives->drives[4] = {6, 100, c.info};
        FSA_SNAPSHOT_STATS stats;
        std::memset(&stats, 0xAB, sizeof stats);
        EXPECT_EQ(FsaSnapshotStatistics(context(), 4, &stats), FSA_STS_SUCCESS);
        EXPECT_EQ(stats.words[0], 11u);
        EXPECT_EQ(stats.words[1], c.word1);
        EXPECT_EQ(stats.words[2], 24u + 28 + 32);
        EXPECT_EQ(stats.words[3], 36u);
        EXPECT_EQ(stats.words[4], 40u + 44);
        EXPECT_EQ(stats.words[5], 48u);
        EXPECT_EQ(stats.words[9], 64u);
    }
}

TEST_F(SnapshotQueriesTest, StatisticsOfADeadSnapshotOrOfAnOrdinaryDriveAreRefused)
{
    drives->drives[4] = {5, 100, statistics(0, 4000, 1000, 0, 0)};
    drives->drives[5] = {1, 100, statistics(1, 4000, 1000, 0, 0)};
    FSA_SNAPSHOT_STATS stats{};
    // The dead snapshot's status is returned and the structure stays zero, although the record
    // holds 11 for word 0. The ordinary drive's status is raised instead, even with a record that
    // says alive.
    EXPECT_EQ(FsaSnapshotStatistics(context(), 4, &stats), 218);
    EXPECT_EQ(stats.words[0], 0u);
    EXPECT_EQ(raised([&] { FsaSnapshotStatistics(context(), 5, &stats); }), 185);
    // Two calls leave a single request, so one of them was refused without asking for statistics.
    EXPECT_TRUE(sent(110).size() == 1);
    drives->drives[4].info.clear();
    EXPECT_EQ(raised([&] { FsaSnapshotStatistics(context(), 4, &stats); }), 219);
}

} // namespace
