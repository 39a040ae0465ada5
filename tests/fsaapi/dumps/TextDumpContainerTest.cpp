#include "fsaapi/dumps/MscShowContainer.h"
#include "tests/support/rigs/FsaTestAdapter.h"
#include "simulator/aac/AacDumpSources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Sim::AacPartitionRecord;

void collect(const char* text, void* user) { static_cast<std::vector<std::string>*>(user)->push_back(text); }

class TextDumpContainerTest : public ::testing::Test {
protected:
    // What the current table printed is the process's: each test starts a
    // table of its own (a header over a drive that does not exist).
    void SetUp() override
    {
        show(NoSuchContainer, 1, 0);
        texts.clear();
        adapter.adapter->clearRequests();
    }
    static constexpr uint32_t NoSuchContainer = 4000;

    // A drive's partition: `count` sectors from `start` of a drive whose
    // narrow handle names bus 1, target 3, LUN 0.
    AacPartitionRecord& partition(uint32_t entry, uint16_t container, uint32_t type, uint64_t start, uint64_t count)
    {
        AacPartitionRecord& record = dumps->partitions[entry] = AacPartitionRecord::make(0xC0FFEE, 5, container, type, start, count);
        record.u32(124, (1u << 7) | 3u);
        return record;
    }
    std::string show(uint32_t container, int withHeader, int tabFirst, int* printed = nullptr)
    {
        texts.clear();
        const int result = MSC_ShowContainer(adapter.context.get(), collect, &texts, container, withHeader, tabFirst);
        if (printed != nullptr)
            *printed = result;
        std::string all;
        for (const std::string& text : texts)
            all += text;
        return all;
    }

    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel()};
    Sim::AacDumpSources dumps{*adapter.adapter};
    std::vector<std::string> texts;
};

TEST_F(TextDumpContainerTest, PrimaryDriveShowsOneLinePerPartition)
{
    dumps->containers[0] = {4, {7, 0, 8}, 4194304, 0, {}};
    partition(7, 0, 4, 0x800, 2097152)
        .u32(92, 128)                  // stripe of 64 KB
        .u8(7, 126)                    // created in 2026
        .u32(8, 12 | (19 << 4) | (8 << 10) | (5 << 16) | (9 << 22))
        .u32(12, 0x33334444)
        .u32(16, 0x11112222)
        .u16(88, 2)
        .u16(60, 1)
        .u32(84, 1u << 12)             // parity being rebuilt
        .u16(238, 0xBEEF);
    partition(8, 0, 4, 0x900, 1024);
    int printed = 0;
    const std::string text = show(0, 1, 1, &printed);
    EXPECT_EQ(printed, 1);
    ASSERT_EQ(texts.size(), 6u) << text;
    EXPECT_EQ(texts[0].rfind("               TOTAL", 0), 0u);
    EXPECT_EQ(texts[1].rfind("CONTR TYPE", 0), 0u);
    EXPECT_EQ(texts[2].rfind("----- ------", 0), 0u);
    EXPECT_EQ(texts[3], "0     RAID5      2GB   RW    NO  64KB");
    EXPECT_EQ(texts[4], "        1024MB 1:3:0   5     7   12/19/26  8: 5: 9 1111-2222-3333-4444 0002 1 0x0000000000000800  I BEEF\n");
    EXPECT_EQ(texts[5], std::string(39, ' ') + "       512KB 1:3:0   5     8    0/ 0/00  0: 0: 0 0000-0000-0000-0000 0000 0 "
                                               "0x0000000000000900    0000\n");
    // Without tab-first the number moves in by three blanks.
    dumps->containers[1] = {1, {9}, 2048, 0x80000000u, {}};
    partition(9, 1, 1, 0x80, 2048).u32(128, 1);
    show(1, 0, 0);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "   1  VOLUME  1024KB   RO    YES     ");
}

TEST_F(TextDumpContainerTest, SecondaryDrivePrintsItsMembersOncePerHeader)
{
    // Drive 2 is a stripe of mirrors 3 and 4; its partitions name them.
    dumps->containers[2] = {3, {20, 21}, 8192, 0, {}};
    partition(20, 2, 3, 0, 4096).u32(40, 3).u32(92, 256);
    partition(21, 2, 3, 0, 4096).u32(40, 4);
    dumps->containers[3] = {2, {30}, 4096, 0, {}};
    partition(30, 3, 2, 0x100, 4096);
    dumps->containers[4] = {2, {31}, 4096, 0, {}};
    partition(31, 4, 2, 0x100, 4096);

    const std::string text = show(2, 1, 0);
    ASSERT_EQ(texts.size(), 8u) << text;
    EXPECT_EQ(texts[3], "2     STRIPE     4MB         NO  128KB\n");
    EXPECT_EQ(texts[4].substr(0, 20), "   3  MIRROR     2MB");
    EXPECT_EQ(texts[6].substr(0, 20), "   4  MIRROR     2MB");

    // Under the same header a drive already printed is not printed again;
    // a new header forgets what was printed.
    int printed = 1;
    EXPECT_EQ(show(3, 0, 0, &printed), "");
    EXPECT_EQ(printed, 0);
    show(3, 1, 0, &printed);
    EXPECT_EQ(printed, 1);
    EXPECT_EQ(texts.size(), 5u);
}

TEST_F(TextDumpContainerTest, SnapshotAndMirrorSecondHalf)
{
    dumps->containers[5] = {6, {}, 2048, 0, {7, 8, 9}};
    EXPECT_EQ(show(5, 0, 1), "5       SSRO  1024KB       NO              SNAPSHOT(rw:7 ro:8 original:9)\n");

    // A mirror whose first partition is a slice of itself is shown by its
    // second half, read-only.
    dumps->containers[6] = {2, {40, 41}, 2048, 0, {}};
    partition(40, 6, 2, 0x80, 2048);
    partition(41, 6, 2, 0x80, 2048);
    EXPECT_EQ(show(6, 0, 1).substr(0, 31), "6     MIRROR  1024KB   RO    NO");
}

TEST_F(TextDumpContainerTest, UnreadableOrLoopingDrivesEndQuietly)
{
    int printed = 1;
    EXPECT_EQ(show(42, 1, 0, &printed).find("42"), std::string::npos) << "no such drive: the header only";
    EXPECT_EQ(printed, 0);

    dumps->containers[7] = {1, {50}, 2048, 0, {}};
    dumps->unreadablePartitions.insert(50);
    partition(50, 7, 1, 0x80, 2048);
    EXPECT_EQ(show(7, 0, 0, &printed), "");
    EXPECT_EQ(printed, 0);

    // Drives far past the first hundred that name each other as members.
    dumps->containers[300] = {1, {60}, 2048, 0, {}};
    partition(60, 300, 1, 0, 2048).u32(40, 301);
    dumps->containers[301] = {1, {61}, 2048, 0, {}};
    partition(61, 301, 1, 0, 2048).u32(40, 300);
    show(300, 1, 0, &printed);
    EXPECT_EQ(printed, 1);
    EXPECT_EQ(texts.size(), 5u) << "each drive once";
    EXPECT_EQ(dumps->containerReads[300], 2u);
}

} // namespace
