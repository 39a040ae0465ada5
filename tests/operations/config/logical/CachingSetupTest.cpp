// The controller cache and SSD caching steps of a logical-drive creation on
// the simulated controller: the caching limits from the controller's
// algorithm table, the cache-disabled map written for a new drive (both
// forms, the map's place checked against the status), the caching
// arguments refused before anything is sent, and a caching drive bound to
// its data drive, or taken back when the binding fails.
#include "operations/config/logical/WriteCreateLogicalDrive.h"
#include "tests/operations/config/CachingControllerRig.h"
#include "simulator/bmic/Underrun.h"

#include <gtest/gtest.h>

namespace {

using ConfigTest::Attributes;
using ConfigTest::CreationRig;
using Create = Operations::WriteCreateLogicalDrive;
using Algorithm = SetSSDCacheConfigCreate::eCachingAlgorithm;
using namespace ConfigTest::CachingController;

// A creation whose caching members the test sets.
class CachingCreate : public ConfigTest::CreateOperation {
public:
    void primary(unsigned short number) { m_wPrimaryLun = number; }
    void primaryByArgument() { m_bPrimaryLunFromArgument = true; }
};


// The expected limits follow from the table strings. Lines are (memory - header) / bytes per line,
// rounded down and capped at 512. The cache size per line is two to the power of the cache bits,
// so 10 bits give 1024. The whole cache is lines times that size, but no more than twice the
// memory.
TEST(CachingLimits, FromTheControllersAlgorithmTable)
{
    struct Case {
        const char* what;
        Attributes attributes;
        Algorithm algorithm;
        unsigned short lines;
        unsigned long long cachePerLine;
        unsigned long long cacheBlocks;
        // Two to the power of the data bits, with both ends special: 0 bits are expected to give
        // 0, not 1, and 64 bits give a ceiling of 56 set bits, since a shift by 64 has no defined
        // result.
        unsigned long long dataPerLine;
        unsigned long long dataBlocks;
    };
    // Builds the attributes of a table whose first entry, number 0, is the one described; the
    // values are strings because that is how the controller reports attributes.
    auto entry = [](const char* type, const char* header, const char* bytes, const char* cacheBits,
                    const char* dataBits, const char* memory) {
        return Attributes{{"ATTR_NAME_SSD_CACHING_ALGO0_TYPE", type},
                          {"ATTR_NAME_SSD_CACHING_ALGO0_FIXED_HEADER_SIZE", header},
                          {"ATTR_NAME_SSD_CACHING_ALGO0_BYTES_PER_CACHE_LINE", bytes},
                          {"ATTR_NAME_SSD_CACHING_ALGO0_TEMBRAVOL_BITS", cacheBits},
                          {"ATTR_NAME_SSD_CACHING_ALGO0_MAXDATAVOL_BITS", dataBits},
                          {"ATTR_NAME_SSD_CACHING_MEMORY_AVAILABLE", memory}};
    };
    // In "below the cap", (5000 - 1000) / 16 gives 250 lines. 250 x 1024 would be 256,000 blocks,
    // but twice the memory is 10,000, and the smaller value is expected. With memory under the
    // header, or zero bytes per line, the line count must be 0 rather than an underflow or a
    // division by zero, while the per-line sizes are still filled in.
    const Case cases[] = {
        // 62,437 lines before the cap of 512.
        {"capped", entry("1", "1000", "16", "10", "64", "1000000"), SetSSDCacheConfigCreate::HASHING, 512, 1024,
         512 * 1024, 0x00FFFFFFFFFFFFFFull, 0x00FFFFFFFFFFFFFFull * 512},
        {"below the cap", entry("1", "1000", "16", "10", "0", "5000"), SetSSDCacheConfigCreate::HASHING, 250, 1024,
         10000, 0, 0},
        {"memory below the header", entry("1", "1000", "16", "10", "10", "999"), SetSSDCacheConfigCreate::HASHING, 0,
         1024, 0, 1024, 0},
        {"no bytes per line", entry("1", "1000", "0", "10", "10", "1000000"), SetSSDCacheConfigCreate::HASHING, 0,
         1024, 0, 1024, 0},
        {"type 5 fills the hashing 2 slot", entry("5", "0", "16", "4", "4", "160"), SetSSDCacheConfigCreate::HASHING2,
         10, 16, 160, 16, 160},
        {"type 3 fills the regional slot", entry("3", "0", "16", "4", "4", "160"), SetSSDCacheConfigCreate::REGIONAL,
         10, 16, 160, 16, 160},
        {"type 4 fills the simple slot", entry("4", "0", "16", "4", "4", "160"), SetSSDCacheConfigCreate::SIMPLE, 10,
         16, 160, 16, 160},
        {"type 0 fills nothing", entry("0", "0", "16", "4", "4", "160"), SetSSDCacheConfigCreate::HASHING2, 0, 0, 0,
         0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ConfigTest::ControllerRig rig;
        rig.says(c.attributes);
        // The limits are kept in static state that outlives the rig, so each update must first
        // empty what the previous case left. The last case depends on this: type 5 filled the
        // hashing 2 slot earlier, and type 0 must read back as zeros there.
        Create::UpdateCachingInfo(rig.controller->getDevicePtr());
        EXPECT_EQ(c.lines, Create::TembraLinesByAlgorithm(c.algorithm));
        EXPECT_EQ(c.cachePerLine, Create::TembraVolumeSizePerCacheLine(c.algorithm));
        EXPECT_EQ(c.cacheBlocks, Create::TembraVolumeSizeBlocks(c.algorithm));
        EXPECT_EQ(c.dataPerLine, Create::MaxDataVolumeSizePerCacheLine(c.algorithm));
        EXPECT_EQ(c.dataBlocks, Create::MaxDataVolumeSizeBlocks(c.algorithm));
    }
}

// A set bit in the map means the cache is off for that drive number. Drive 2 is bit 2, so turning
// it off takes 0x01 to 0x05 and turning it on takes 0x05 back to 0x01.
TEST(ControllerCache, TheMapBitAndDisableFlagForEachChoice)
{
    struct Case {
        const char* what;
        Attributes arguments;
        bool caching;
        std::vector<uint8_t> status;
        unsigned short number;
        uint32_t map;
        uint8_t flag;
    };
    // The two arguments disagree here on purpose: the array accelerator decides, and the logical
    // drive accelerator counts when the first is absent.
    const Attributes enabledOther = {{"ATTR_NAME_ARRAY_ACCELERATOR", "ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED"},
                                     {"ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR", "ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_NONE"}};
    const Attributes controllerCache = {
        {"ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR", "ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_CONTROLLER_CACHE"}};
    const Attributes disabledOverrides = {
        {"ATTR_NAME_ARRAY_ACCELERATOR", "ATTR_VALUE_ARRAY_ACCELERATOR_DISABLED"},
        {"ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR", "ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_CONTROLLER_CACHE"}};
    // A disable flag of 1 stands for every drive being off, whatever the map says. Turning drive 3
    // on therefore starts from 0xFFFFFFFF, clears bit 3 to give 0xFFFFFFF7, and clears the flag.
    // The other way round, 0x7FFFFFFF plus bit 31 fills the map, and the flag becomes 1. In the
    // permanently disabled cases the old 0xF0 is dropped, the request to enable is ignored, and
    // the flag stays as it was sensed.
    const Case cases[] = {
        {"no argument: off", {}, false, cacheStatus(0x01, 0), 2, 0x05, 0},
        {"array accelerator enabled: on", enabledOther, false, cacheStatus(0x05, 0), 2, 0x01, 0},
        {"controller cache alone: on", controllerCache, false, cacheStatus(0x05, 0), 2, 0x01, 0},
        {"array accelerator disabled overrides", disabledOverrides, false, cacheStatus(0, 0), 2, 0x04, 0},
        {"a caching drive never gets the cache", enabledOther, true, cacheStatus(0, 0), 2, 0x04, 0},
        {"off for all: start from all set", enabledOther, false, cacheStatus(0, 1), 3, 0xFFFFFFF7, 0},
        {"every bit set: flag 1", {}, false, cacheStatus(0x7FFFFFFF, 0), 31, 0xFFFFFFFF, 1},
        {"permanently disabled: the new drive alone", enabledOther, false, cacheStatus(0xF0, 0, 4), 2, 0x04, 0},
        {"permanently disabled keeps the flag", {}, false, cacheStatus(0xF0, 1, 4), 2, 0x04, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CreationRig rig;
        auto array = rig.dataArray({0, 1});
        rig.bmic->setBlock(0xC1, c.status);
        ConfigTest::CreateOperation operation;
        operation.caching(c.caching);
        ConfigTest::setArguments(operation, c.arguments);
        Core::OperationReturn result;
        operation.SetupControllerCache(*array, c.number, result);
        ASSERT_TRUE(result);
        const auto sets = rig.sent(0xC0);
        ASSERT_EQ(1u, sets.size());
        // The expected block starts as a copy of the sensed status, so the comparison also proves
        // that every byte outside the map and the flag goes back unchanged.
        std::vector<uint8_t> expected = c.status;
        putLe32(expected, 0, c.map);
        expected[8] = c.flag;
        EXPECT_EQ(expected, sets[0].dataOut);
    }
}

TEST(ControllerCache, TheExtendedMapOfALongStatusAndAMapOutsideIt)
{
    // Offset 600 is the usable one. At 1020 just four bytes of the 1024 remain, too few to reach
    // drive 40's byte, and 0 would lay the extended map over the classic one in bytes 0 to 3. An
    // offset of 40 is refused as well, although it lies inside the block.
    for (uint16_t offset : {uint16_t(600), uint16_t(1020), uint16_t(0), uint16_t(40)}) {
        SCOPED_TRACE(offset);
        ConfigTest::ControllerRig rig(128, 64);
        auto array = rig.array(0, PhysicalDriveMap(16));
        const std::vector<uint8_t> status = cacheStatus(0x12345678, 0, 0, 1024, offset);
        rig.bmic->setBlock(0xC1, status);
        ConfigTest::CreateOperation operation;
        Core::OperationReturn result;
        operation.SetupControllerCache(*array, 40, result);
        if (offset != 600) {
            EXPECT_FALSE(result);
            EXPECT_TRUE(rig.sent(0xC0).empty());
            continue;
        }
        ASSERT_TRUE(result);
        ASSERT_EQ(1u, rig.sent(0xC0).size());
        // With the extended form the classic map is written as zero, and the drive's bit goes to
        // the extended map: drive 40 is byte 40 / 8 = 5, bit 0.
        std::vector<uint8_t> expected = status;
        putLe32(expected, 0, 0);
        // The map that was at 600, with drive 40 off.
        expected[600 + 5] = static_cast<uint8_t>(status[600 + 5] | 0x01);
        EXPECT_EQ(expected, rig.sent(0xC0)[0].dataOut);
    }
}

// Performed through the array, a creation whose cache status is answered
// in part writes no status back: it fails and the new drive is taken back.
TEST(ControllerCache, AStatusSensedInPartIsNotWrittenBackAndTheDriveIsTakenBack)
{
    const Attributes raid0 = {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_0"},
                              {"ATTR_NAME_STRIPE_SIZE", "128"},
                              {"ATTR_NAME_USEABLE_BLOCKS", "1000000"}};
    // Zero injects no fault and is the control run that must succeed. 511 is one byte short of a
    // full 512-byte status, so even the smallest shortfall has to stop the write.
    for (const uint32_t moved : {0u, 100u, 511u}) {
        SCOPED_TRACE(std::to_string(moved) + " bytes");
        CreationRig rig(128, 1);
        auto array = rig.dataArray({0, 1});
        rig.bmic->setBlock(0xC1, cacheStatus(0x01, 0));
        if (moved != 0) {
            rig.bmic->injectFaultFor(0xC1, Sim::underrun(moved));
        }
        const Core::OperationReturn result = rig.create(array, raid0);
        // Shows that the creation really reached the sense, so that a failure below comes from the
        // cache step and not from an earlier one.
        EXPECT_FALSE(rig.sent(0xC1).empty());
        if (moved == 0) {
            EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));
            EXPECT_EQ(1u, rig.sent(0xC0).size());
            continue;
        }
        EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", result.getValueFor("ATTR_NAME_STATUS"));
        EXPECT_TRUE(rig.sent(0xC0).empty());
        // The first record creates the drive and the second takes it back, with zero in the 16-bit
        // field at byte 10.
        const auto records = rig.sent(0x51);
        ASSERT_EQ(2u, records.size());
        EXPECT_EQ(0, le16(records.back().dataOut, 10));
    }
}

// A controller with caching and an array holding data drive 0, the drive to be cached. The cache
// status starts with an empty map and the flag at 1, so the cache is off for all drives. Tests
// compare the complete request log after a setup, so nothing done in the constructor may leave a
// request in it.
struct CachingRig : CreationRig {
    CachingRig()
    {
        says(cachingController());
        data = dataArray({0, 1}, {}, {0});
        logicalDrive(data, 0, {{"ATTR_NAME_DRIVE_NUMBER", "0"}});
        bmic->setBlock(0xC1, cacheStatus(0, 1));
    }
    // Calls the caching step alone, as if drive 5 had just been created. The outcome is returned,
    // and its details stay in the result member for the test to read.
    bool setup(const Attributes& arguments, unsigned short primary = 0)
    {
        CachingCreate operation;
        operation.caching(true);
        ConfigTest::setArguments(operation, arguments);
        std::string unused;
        return operation.SetupCaching(*data, primary, 5, unused, result);
    }
    // Adds a size to the arguments. The default, 33,554,432 blocks, is the smallest one accepted;
    // one block fewer is refused in the test below.
    Attributes sized(Attributes more, const char* size = "33554432")
    {
        more.push_back({"ATTR_NAME_USEABLE_BLOCKS", size});
        return more;
    }

    Core::OperationReturn result;
    Common::shared_ptr<Schema::Array> data;
};

TEST(SetupCaching, ArgumentProblemsSendNothing)
{
    struct Case {
        Attributes arguments;
        const char* problem;
    };
    // Numeric limits are tried just past their edge: one block under the minimum size, and 65
    // write commands where 64 are accepted by the binding test.
    const Case cases[] = {
        {{{"ATTR_NAME_USEABLE_BLOCKS", "33554431"}}, "ATTR_NAME_USEABLE_BLOCKS"},
        {{{"ATTR_NAME_USEABLE_BLOCKS", "200000001"}}, "ATTR_NAME_USEABLE_BLOCKS"},
        {{{"ATTR_NAME_CACHE_ALGORITHM", "ATTR_VALUE_CACHE_ALGORITHM_OTHER"}}, "ATTR_NAME_CACHE_ALGORITHM"},
        {{{"ATTR_NAME_CACHE_LINE_SIZE", "ATTR_VALUE_CACHE_LINE_SIZE_48"}}, "ATTR_NAME_CACHE_LINE_SIZE"},
        {{{"ATTR_NAME_CACHE_WRITE_POLICY", "ATTR_VALUE_CACHE_WRITE_POLICY_OTHER"}}, "ATTR_NAME_CACHE_WRITE_POLICY"},
        {{{"ATTR_NAME_MAX_LU_WRITE_COMMANDS", "65"}}, "ATTR_NAME_MAX_LU_WRITE_COMMANDS"},
        // Read as a byte this would wrap to 44 and pass.
        {{{"ATTR_NAME_MAX_LU_READ_COMMANDS", "300"}}, "ATTR_NAME_MAX_LU_READ_COMMANDS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        CachingRig rig;
        Attributes arguments = c.arguments;
        // A valid size leaves the argument under test as the sole problem. The size cases bring
        // their own value and must not get a second one.
        if (std::string(c.problem) != "ATTR_NAME_USEABLE_BLOCKS")
            arguments.push_back({"ATTR_NAME_USEABLE_BLOCKS", "33554432"});
        EXPECT_FALSE(rig.setup(arguments));
        EXPECT_EQ("ATTR_VALUE_STATUS_ARGUMENT_INVALID", rig.result.getValueFor("ATTR_NAME_STATUS"));
        EXPECT_EQ(c.problem, rig.result.getValueFor("ATTR_NAME_ARGUMENT_NAME"));
        EXPECT_TRUE(rig.bmic->requests().empty());
    }
    // A primary drive that no device carries.
    CachingRig rig;
    EXPECT_FALSE(rig.setup(rig.sized({}), 7));
    EXPECT_EQ("ATTR_NAME_PRIMARY_LUN_TO_CACHE", rig.result.getValueFor("ATTR_NAME_ARGUMENT_NAME"));
    EXPECT_TRUE(rig.bmic->requests().empty());
}

TEST(SetupCaching, ACacheLineSizeOfTheFullLineCountPasses)
{
    // The table gives 512 lines: a 512-block line fits exactly.
    CachingRig rig;
    EXPECT_TRUE(rig.setup(rig.sized({{"ATTR_NAME_CACHE_LINE_SIZE", "ATTR_VALUE_CACHE_LINE_SIZE_512"}})));
    ASSERT_FALSE(rig.sent(0xC0).empty());
    // Bytes 7 to 10 of the binding, the last 0xC0 sent, carry the line size.
    EXPECT_EQ(512u, le32(rig.sent(0xC0).back().dataOut, 7));
}

TEST(SetupCaching, BindsTheCacheDriveToItsPrimary)
{
    CachingRig rig;
    ASSERT_TRUE(rig.setup(rig.sized({{"ATTR_NAME_CACHE_ALGORITHM", "ATTR_VALUE_CACHE_ALGORITHM_HASHING2"},
                                     {"ATTR_NAME_CACHE_LINE_SIZE", "ATTR_VALUE_CACHE_LINE_SIZE_256"},
                                     {"ATTR_NAME_CACHE_WRITE_POLICY", "ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK"},
                                     {"ATTR_NAME_MAX_LU_WRITE_COMMANDS", "64"},
                                     {"ATTR_NAME_MAX_LU_READ_COMMANDS", "7"}})));
    // Sense, the status with the primary's cache on and all memory given
    // to writes, sense again (the flag is clear now), then the binding.
    EXPECT_EQ(std::vector<uint8_t>({0xC1, 0xC0, 0xC1, 0xC0}), rig.opcodes());
    const auto sets = rig.sent(0xC0);
    ASSERT_EQ(2u, sets.size());
    // The flag was 1, so the map starts as all set; clearing bit 0 for primary drive 0 gives
    // 0xFFFFFFFE, and the flag drops to 0.
    std::vector<uint8_t> status = cacheStatus(0, 1);
    putLe32(status, 0, 0xFFFFFFFE);
    status[8] = 0;
    putLe16(status, 4, 0);
    putLe16(status, 6, 500);
    EXPECT_EQ(status, sets[0].dataOut);

    // Status write and binding share opcode 0xC0 and are told apart by the drive index and the
    // parameter, whose low half is the cache drive's number, here 5.
    const auto& bind = sets[1];
    EXPECT_EQ(1u, bind.driveIndex & 0xFF);
    EXPECT_EQ((1u << 16) | 5u, bind.parameter);
    // Bytes not set below must be zero, as the whole record is compared. The differing command
    // limits, 64 for writes and 7 for reads, would expose a swap of bytes 11 and 12.
    std::vector<uint8_t> record(512, 0);
    record[3] = 2;   // hashing 2
    record[4] = 3;   // write-back
    putLe16(record, 5, 0);
    putLe32(record, 7, 256);
    record[11] = 64;
    record[12] = 7;
    record[75] = 3;
    EXPECT_EQ(record, bind.dataOut);
}

TEST(SetupCaching, TheDefaultAlgorithmAndSizeLimitFollowTheCachingVersion)
{
    struct Case {
        const char* version;
        const char* type;
        bool accepted;
        uint8_t algorithm;
    };
    // A version-one controller hashes, and its size limit is that of the
    // hashing slot: empty when the table lists only hashing 2.
    for (const Case& c : {Case{"1", "1", true, 1}, Case{"2", "2", true, 2}, Case{"1", "2", false, 0}}) {
        SCOPED_TRACE(std::string(c.version) + "/" + c.type);
        CachingRig rig;
        rig.says({{"ATTR_NAME_SSD_CACHING_VERSION", c.version}, {"ATTR_NAME_SSD_CACHING_ALGO0_TYPE", c.type}});
        EXPECT_EQ(c.accepted, rig.setup(rig.sized({})));
        if (c.accepted)
            EXPECT_EQ(c.algorithm, rig.sent(0xC0).back().dataOut[3]);
        else
            EXPECT_EQ("ATTR_NAME_USEABLE_BLOCKS", rig.result.getValueFor("ATTR_NAME_ARGUMENT_NAME"));
    }
}

TEST(SetupCaching, AFailingSenseSendsNothingMore)
{
    CachingRig rig;
    // The very first sense fails, so neither the status write nor the binding may follow.
    rig.bmic->injectFaultFor(0xC1, Sim::checkCondition(5, 0x24, 0));
    EXPECT_FALSE(rig.setup(rig.sized({})));
    EXPECT_EQ(std::vector<uint8_t>({0xC1}), rig.opcodes());
}

// A cache status the controller answers in part, at the first sense or at
// the one after the status went back, is not written back and the cache
// drive is not bound.
TEST(SetupCaching, AStatusSensedInPartSendsNothingMore)
{
    struct Case {
        // How many senses are answered in full before the short one. With 1, the status write has
        // already gone out when the second sense falls short, so the log ends at that sense with
        // no binding.
        unsigned answeredFirst;
        std::vector<uint8_t> opcodes;
    };
    for (const Case& c : {Case{0, {0xC1}}, Case{1, {0xC1, 0xC0, 0xC1}}}) {
        for (const uint32_t moved : {100u, 511u}) {
            SCOPED_TRACE("sense " + std::to_string(c.answeredFirst + 1) + ", " + std::to_string(moved) + " bytes");
            CachingRig rig;
            rig.bmic->injectFaultAfter(c.answeredFirst, 0xC1, Sim::underrun(moved));
            EXPECT_FALSE(rig.setup(rig.sized({})));
            EXPECT_EQ("2", rig.result.getValueFor("ATTR_NAME_SCSI_COMMAND_STATUS"));
            EXPECT_EQ(c.opcodes, rig.opcodes());
        }
    }
}

TEST(SetupCaching, LimitsAreThisControllersNotTheLastOnesRead)
{
    // Another controller with a far larger caching memory fills the table.
    ConfigTest::ControllerRig other;
    other.says(cachingController("4000000000"));
    Create::UpdateCachingInfo(other.controller->getDevicePtr());
    // Here 2 x 20,000,000 blocks is the largest cache.
    CachingRig rig;
    rig.says({{"ATTR_NAME_SSD_CACHING_MEMORY_AVAILABLE", "20000000"}});
    // 50,000,000 is above this controller's 40,000,000. The default size would fit under it and
    // prove nothing.
    EXPECT_FALSE(rig.setup(rig.sized({}, "50000000")));
    EXPECT_EQ("ATTR_NAME_USEABLE_BLOCKS", rig.result.getValueFor("ATTR_NAME_ARGUMENT_NAME"));
}

TEST(CachingCreation, ACachingDriveIsCreatedAndBoundToItsDataDrive)
{
    CachingRig rig;
    CachingCreate operation;
    operation.caching(true);
    operation.primary(0);
    ConfigTest::setArguments(operation, rig.sized({{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_0"}}));
    // Runs the whole creation instead of the caching step alone. Drive 0 exists already, so the
    // new drive gets number 1, which is also the low half of the binding's parameter.
    const Core::OperationReturn result = operation.visit(*rig.data);
    ASSERT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ("1", result.getValueFor("ATTR_NAME_DRIVE_NUMBER"));
    const auto sets = rig.sent(0xC0);
    ASSERT_FALSE(sets.empty());
    EXPECT_EQ((1u << 16) | 1u, sets.back().parameter);
    EXPECT_EQ(0, le16(sets.back().dataOut, 5));

    // The binding refused: the new drive is taken back.
    CachingRig refused;
    // The fault is limited to the binding's parameter. Matching on opcode 0xC0 alone would also
    // refuse the status write, and the creation would fail before it tried to bind.
    refused.bmic->injectFaultFor(0xC0, Sim::checkCondition(5, 0x24, 0), Sim::BmicController::Forever,
                                 Sim::BmicController::Any, (1 << 16) | 1);
    CachingCreate again;
    again.caching(true);
    again.primary(0);
    ConfigTest::setArguments(again, refused.sized({{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_0"}}));
    EXPECT_FALSE(again.visit(*refused.data));
    const auto records = refused.sent(0x51);
    ASSERT_EQ(2u, records.size());
    EXPECT_EQ(0, le16(records.back().dataOut, 10));
    // The array must forget the drive too, not just the controller; a leftover bit would keep
    // number 1 marked as in use.
    EXPECT_FALSE(refused.data->logicalDriveMap().isSet(1));
}

} // namespace
