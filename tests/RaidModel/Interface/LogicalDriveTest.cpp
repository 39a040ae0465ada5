// The logical drive: the folding of reported conditions into one state,
// its member lists, and its element's text forms.
#include "tests/RaidModel/Interface/DeviceFixtures.h"
#include "tests/RaidModel/Interface/XmlFixture.h"

#include "RaidModel/Interface/objects/logical/BasicLogicalDrive.h"
#include "RaidModel/Interface/objects/logical/Chunk.h"
#include "RaidModel/Interface/records/logical/LogicalDriveText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LogicalDrive, MergesReportedStates)
{
    struct Case {
        int current;
        int reported;
        int merged;
    };
    const Case cases[] = {
        {1, 3, 1},   {8, 3, 3},   {3, 8, 3},   {2, 4, 4},   {4, 3, 6},  {0, 13, 13},
        {2, 3, 3},   {5, 3, 7},   {6, 3, 6},   {7, 3, 7},   {0, 3, 3},  {9, 3, 3},
        {3, 4, 6},   {8, 4, 9},   {0, 4, 0},   {2, 5, 5},   {3, 5, 7},  {8, 5, 10},
        {1, 5, 1},   {0, 8, 8},   {2, 8, 8},   {4, 8, 4},   {2, 1, 1},  {2, 11, 11},
        {3, 12, 12}, {2, 0, 2},   {3, 2, 3},   {3, 6, 3},   {3, 7, 3},  {3, 9, 3},
        {3, 10, 3},  {3, 14, 3},
    };
    for (const Case& c : cases) {
        LogicalDrive drive;
        drive.state = static_cast<EnumLogicalDeviceState>(c.current);
        drive.subState = LD_SUBSTATE_IMPACTED;
        drive.mergeStateProperty(static_cast<EnumLogicalDeviceState>(c.reported));
        EXPECT_EQ(drive.getState(), c.merged) << c.reported << " into " << c.current;
        EXPECT_EQ(drive.getSubState(), LD_SUBSTATE_IMPACTED);
    }
}

TEST(LogicalDrive, ChunksFillTheMemberListsInArrivalOrder)
{
    FlagController controller(0);
    HardDrive* disk = controller.addDrive(controller.addSASChannel(0), 2, 1000);
    auto* logical = new BasicLogicalDrive(&controller, nullptr, 1, LD_STATE_OPTIMAL, RAID_1, 0, 0,
                                          false, LD_CACHE_OFF, false, false);
    controller.addChild(logical);
    Chunk* small = new Chunk(disk, logical, 0, 100, CHUNK_TYPE_LOGICAL_MEMBER, 0,
                             CHUNK_STATE_PRESENT, 0, 0);
    Chunk* other = new Chunk(disk, logical, 500, 100, CHUNK_TYPE_LOGICAL_MEMBER, 0,
                             CHUNK_STATE_PRESENT, 0, 0);
    logical->addChild(small);
    logical->addChild(other);
    EXPECT_EQ(disk->getState(), PD_STATE_ONLINE);
    EXPECT_EQ(logical->getHardDriveVector(), (std::vector<HardDrive*>{disk, disk}));
    EXPECT_EQ(logical->getSmallestChunk(), small);

    auto* upper = new BasicLogicalDrive(&controller, nullptr, 9, LD_STATE_OPTIMAL, RAID_10, 0, 0,
                                        false, LD_CACHE_OFF, false, false);
    controller.addChild(upper);
    upper->addChild(new Chunk(logical, upper, 0, 10, CHUNK_TYPE_LOGICAL_MEMBER, 0,
                              CHUNK_STATE_PRESENT, 0, 0));
    EXPECT_EQ(upper->getLogicalDrive(0), logical);
    EXPECT_EQ(upper->getLogicalDriveChunk(0)->getAddr().getLogicalDriveID(), 1u);

    logical->deleteChild(small);
    EXPECT_EQ(logical->getHardDriveChunkVector(), (std::vector<Chunk*>{other}));
}

TEST(LogicalDriveText, UniqueIDRoundTripsAndOlderTextsRead)
{
    EXPECT_EQ(uniqueIDText(0x1A2B), "00001A2B");
    EXPECT_EQ(uniqueIDText(0x123456789ULL), "23456789");
    struct Case {
        const char* text;
        uint64_t value;
    };
    for (const Case& c : {Case{"00001A2B", 0x1A2B}, Case{"FFFFFFFF", 0xffffffff},
                          Case{"12345678", 0x12345678}, Case{"0x1f", 31}, Case{"4660", 4660},
                          Case{"", 0}, Case{"zz", 0}, Case{"1A2B", 0}}) {
        EXPECT_EQ(parseUniqueID(c.text), c.value) << c.text;
    }
}

TEST(LogicalDriveText, SavedSizeReadsWholeAndWrappedForms)
{
    struct Case {
        const char* text;
        bool read;
        uint64_t value;
    };
    for (const Case& c : {Case{"1464", true, 1464}, Case{"8589934592", true, 8589934592ULL},
                          Case{" +1464 ", true, 1464}, Case{"-1", true, 0xffffffffULL},
                          Case{"-2147483648", true, 0x80000000ULL}, Case{"-2147483649", false, 0},
                          Case{"abc", false, 0}, Case{"", false, 0}, Case{"1464MB", false, 0},
                          Case{"18446744073709551616", false, 0},
                          // With a fraction or an exponent, as a floating-point
                          // number: its whole part.
                          Case{"614400.0", true, 614400}, Case{"6.144e5", true, 614400},
                          Case{" 1.5e3 ", true, 1500}, Case{"614400.75", true, 614400},
                          Case{"1e19", true, 10000000000000000000ULL}, Case{"2e19", false, 0},
                          Case{"6.144e5MB", false, 0}, Case{"-1.5", false, 0}, Case{"-1e0", false, 0},
                          Case{"inf", false, 0}, Case{"nan", false, 0}, Case{".", false, 0},
                          // A sign before a fraction or an exponent, or on 0:
                          // no writer wrote one, and read as 0 it would be
                          // the whole free space.
                          Case{"-0.5", false, 0}, Case{"-0.4", false, 0}, Case{"-1e-3", false, 0},
                          Case{" -0.0", false, 0}, Case{"+1e3", false, 0}, Case{"-0", false, 0}}) {
        uint64_t size = 0;
        EXPECT_EQ(c.read, parseSavedSize(c.text, size)) << c.text;
        EXPECT_EQ(c.value, size) << c.text;
    }
}

// The blocks of the largest sizes: a framework-family controller makes 2048
// blocks of each MB, a firmware-API adapter 10 MB more in the size's unit.
TEST(LogicalDriveText, SavedSizeWhoseBlockCountWrapsIsOutOfRange)
{
    const uint64_t frameworkLargest = (1ULL << 53) - 1;
    EXPECT_TRUE(savedSizeFitsBlocks(frameworkLargest, 0, true));
    EXPECT_FALSE(savedSizeFitsBlocks(frameworkLargest + 1, 0, true));
    EXPECT_TRUE(savedSizeFitsBlocks(9007199254740981ULL, 0, false));
    EXPECT_FALSE(savedSizeFitsBlocks(9007199254740982ULL, 0, false));
    EXPECT_FALSE(savedSizeFitsBlocks(1ULL << 43, 1, false));
    EXPECT_TRUE(savedSizeFitsBlocks((1ULL << 33) - 1, 2, false));
    EXPECT_FALSE(savedSizeFitsBlocks(1ULL << 33, 2, false));
}

TEST(LogicalDrive, UserConfigurationCarriesTheWholeSizeInMB)
{
    FlagController controller(0);
    auto* small = new BasicLogicalDrive(&controller, nullptr, 0, LD_STATE_OPTIMAL, RAID_5,
                                        3000000, 0, false, LD_CACHE_OFF, false, false);
    auto* large = new BasicLogicalDrive(&controller, nullptr, 1, LD_STATE_OPTIMAL, RAID_5,
                                        1ULL << 44, 0, false, LD_CACHE_OFF, false, false);
    small->initMethod = INIT_CLEAR;
    small->uniqueID = 0x1A2B;
    std::string smallXml = userTree(*small);
    EXPECT_NE(smallXml.find(" size=\"1464\" sizeUnit=\"MB\""), std::string::npos) << smallXml;
    EXPECT_NE(smallXml.find(" initMethod=\"2\""), std::string::npos);
    EXPECT_NE(userTree(*large).find(" size=\"8589934592\""), std::string::npos);
    EXPECT_NE(fullTree(*small).find(" uniqueID=\"00001A2B\""), std::string::npos);
    delete small;
    delete large;
}

TEST(LogicalDrive, CopyKeepsReportedSettingsOnly)
{
    LogicalDrive original(nullptr, nullptr, 4, LD_STATE_DEGRADED, RAID_5, 100, 50, true,
                          LD_CACHE_ON, true, false);
    original.setName("data");
    original.uniqueID = 77;
    original.blockSize = 512;
    LogicalDrive copy(original);
    EXPECT_EQ(copy.getAddr().getLogicalDriveID(), 4u);
    EXPECT_TRUE(copy == original);
    EXPECT_EQ(copy.getUniqueID(), 77u);
    EXPECT_STREQ(copy.getName(), "");
    EXPECT_EQ(copy.blockSize, 0u);
}

}  // namespace
