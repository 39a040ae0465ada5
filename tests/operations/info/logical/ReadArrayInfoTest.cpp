/*
 * Checks what a read of an array publishes: its label, the common drive size, the summary over its
 * logical drives, its status and its type. The steps build on each other: publishCommonDriveSize
 * leaves sizes on the array, publishLogicalDriveInfo uses them for alignment and free blocks, and
 * a whole visit ranks the findings into one status. ArrayRig loads the simulated controller's
 * answers and records the commands, which several tests compare in order. The type tests instead
 * run the visit bottom-up on arrays made by typedArray, and there no command may be sent.
 */
#include "core/operations/OperationContext.h"
#include "operations/info/logical/ReadArrayInfo.h"
#include "schema/search/ControllerFinders.h"
#include "tests/operations/info/ArrayRig.h"

#include <gtest/gtest.h>

#include <map>

using namespace InfoTest;
using Operations::ReadArrayInfo;

namespace {

// Has to be the same text that the rig's index operator gives for a missing attribute, since the
// two are compared as strings.
constexpr const char* Absent = "<absent>";
using Expected = std::map<std::string, std::string>;

// Compares just the attributes that are named, so a row with an empty table, such as the drive
// being erased, checks none here.
void expectArray(const ArrayRig& rig, const Expected& expected, const std::string& trace)
{
    for (const auto& attribute : expected)
        EXPECT_EQ(attribute.second, rig[attribute.first]) << trace << ": " << attribute.first;
}

Core::OperationReturn readArray(Schema::Array& array, bool bottomUp = false)
{
    ReadArrayInfo read;
    // The context decides what the visit does. Without it the drives are read and the array type
    // stays unpublished; with the bottom-up context the type is worked out from the logical drives
    // already in the tree.
    if (bottomUp)
        read.SetOperationContext(Common::shared_ptr<Core::OperationContext>(
            new Core::OperationContext(Core::OperationContext::REENUMERATE_CONTEXT_BOTTOM_UP)));
    return read.visit(array);
}

TEST(ArrayLabel, LettersFromTheArrayNumber)
{
    // The letters count like spreadsheet columns, without a zero digit, so Z (25) is followed by
    // AA (26). For 701, the remainder by 26 is 25 and gives the last Z, then 701 / 26 - 1 = 25
    // gives the first; 702 is the first number with three letters. 65535 is the largest array
    // number that 16 bits hold.
    const std::pair<unsigned short, const char*> cases[] = {{0, "A"},   {25, "Z"},   {26, "AA"},   {27, "AB"},
                                                            {51, "AZ"}, {52, "BA"},  {701, "ZZ"},  {702, "AAA"},
                                                            {65535, "CRXP"}};
    for (const auto& c : cases)
        EXPECT_EQ(c.second, ReadArrayInfo::arrayLabel(c.first)) << c.first;

    ArrayRig rig({});
    rig.array->Receive(Core::Attribute("ATTR_NAME_ARRAY_NUMBER", "70000"));
    ReadArrayInfo::publishArrayNumber(*rig.array);
    EXPECT_EQ("FOS", rig["ATTR_NAME_ARRAY_LABEL"]); // 70000 mod 65536 = 4464
    rig.array->Clear("ATTR_NAME_ARRAY_NUMBER");
    // The label has to go too, or the FOS from the step above would hide that nothing was
    // published.
    rig.array->Clear("ATTR_NAME_ARRAY_LABEL");
    ReadArrayInfo::publishArrayNumber(*rig.array);
    EXPECT_EQ(Absent, rig["ATTR_NAME_ARRAY_LABEL"]);
}

TEST(ArrayDriveSize, SmallestDriveAlignmentAndInterface)
{
    struct Case {
        const char* name;
        std::vector<std::pair<uint16_t, Block>> drives; // answers given; others refused
        // Only a view of the numbers written in the table below, which live as long as the cases
        // array does.
        std::initializer_list<unsigned> data;
        bool largeDrives;
        // What publishCommonDriveSize returns: false when a data drive is missing. The operation
        // result is separate and stays good even then.
        bool established;
        Expected expected;
        // Opcode and drive number in the order sent. A drive can be there twice, because a missing
        // drive ends the first pass and a second one looks for the interface.
        std::vector<std::string> commands;
    };
    Block ssd = presentDrive(500, 8);
    // Device type 1 together with an Rpm of 1 is what the table expects to see as a SATA
    // solid-state drive.
    ssd.set(StructureLayouts::PhysicalDriveStatusLayout::DeviceType, 1, 1).set(StructureLayouts::PhysicalDriveStatusLayout::Rpm, 4, 1);
    Block absent = presentDrive(900, 31);
    // This drive answers, but with its device flags at 0 it counts as missing. ArrayStatus covers
    // the other way to be missing, a drive that refuses the command.
    absent.set(StructureLayouts::PhysicalDriveStatusLayout::DeviceFlags, 1, 0);
    Block erasing = presentDrive(1000, 32);
    erasing.set(StructureLayouts::PhysicalDriveStatusLayout::ExtraDeviceFlags, 2, 0x10);
    // All ones in the 32-bit total means that the real count is in the 64-bit field. That field is
    // used only with large-drive support; otherwise the literal 4294967295 is published.
    Block huge = presentDrive(0xFFFFFFFF, 32);
    huge.set(StructureLayouts::PhysicalDriveStatusLayout::BigTotalBlockCount, 8, 7814037168ull);
    // The smallest total brings its own RIS count along: drives 1 and 2 tie at 900, and 31 is
    // kept, not 30. Without data drives the running minimum is not lowered and comes out as 2^64 -
    // 1. The alignment is the least common multiple over the drives: 512 and 520 give 33280, and
    // 512 shifted by an exponent of 3 gives 4096.
    const Case cases[] = {
        {"1000, 900, 900 blocks",
         {{0, presentDrive(1000, 32)}, {1, presentDrive(900, 31)}, {2, presentDrive(900, 30)}},
         {0, 1, 2},
         false,
         true,
         {{"ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE", "900"},
          {"ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE", "31"},
          {"ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE", "512"},
          {"ATTR_NAME_ALIGNMENT_SIZE", "512"},
          {"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS"},
          {"ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT", "ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_NONE"}},
         {"15:0", "15:1", "15:2"}},
        {"the second drive missing",
         {{0, ssd}, {1, absent}, {2, presentDrive(900, 30)}},
         {0, 1, 2},
         false,
         false,
         {{"ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE", "0"},
          {"ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE", "0"},
          {"ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE", "0"},
          {"ATTR_NAME_ALIGNMENT_SIZE", "512"},
          {"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SATA_SSD"}},
         // The third drive is not identified by the first pass; the second
         // pass stops at the first present drive.
         {"15:0", "15:1", "15:0"}},
        {"no data drives",
         {},
         {},
         false,
         true,
         {{"ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE", "18446744073709551615"},
          {"ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE", "0"},
          {"ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE", "0"},
          {"ATTR_NAME_ALIGNMENT_SIZE", "512"},
          {"ATTR_NAME_INTERFACE", Absent}},
         {}},
        {"512-byte blocks on 4096-byte sectors",
         {{3, presentDrive(2000, 32, 512, 3)}},
         {3},
         false,
         true,
         {{"ATTR_NAME_ALIGNMENT_SIZE", "4096"}},
         {"15:3"}},
        {"520-byte physical blocks",
         {{0, presentDrive(2000, 32, 512)}, {1, presentDrive(2000, 32, 520)}},
         {0, 1},
         false,
         true,
         {{"ATTR_NAME_ALIGNMENT_SIZE", "33280"}, {"ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE", "512"}},
         {"15:0", "15:1"}},
        {"an exponent of 35 counts as 3",
         {{0, presentDrive(2000, 32, 512, 35)}},
         {0},
         false,
         true,
         {{"ATTR_NAME_ALIGNMENT_SIZE", "4096"}},
         {"15:0"}},
        {"all ones without large-drive support", {{0, huge}}, {0}, false, true,
         {{"ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE", "4294967295"}}, {"15:0"}},
        {"all ones with large-drive support", {{0, huge}}, {0}, true, true,
         {{"ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE", "7814037168"}}, {"15:0"}},
        {"a drive being erased", {{0, erasing}}, {0}, false, true, {}, {"15:0"}},
        // Drives at the ends of bytes of the map and past bytes without any.
        {"drives spread over the map",
         {{7, presentDrive(1000, 32)}, {8, presentDrive(800, 30)}, {17, presentDrive(900, 31)}, {40, presentDrive(950, 32)}},
         {7, 8, 17, 40},
         false,
         true,
         {{"ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE", "800"}, {"ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE", "30"}},
         {"15:7", "15:8", "15:17", "15:40"}},
        {"a missing drive before a byte without drives",
         {{9, absent}, {16, ssd}},
         {9, 16},
         false,
         false,
         {{"ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE", "0"}, {"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SATA_SSD"}},
         {"15:9", "15:9", "15:16"}},
    };
    for (const Case& c : cases) {
        ArrayRig rig(c.data);
        for (const auto& drive : c.drives)
            rig.identify(drive.first, drive.second);
        if (c.largeDrives)
            rig.controllerSays("ATTR_NAME_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED",
                               "ATTR_VALUE_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED_TRUE");
        bool erasingFlag = false;
        Core::OperationReturn result;
        EXPECT_EQ(c.established, ReadArrayInfo::publishCommonDriveSize(*rig.array, erasingFlag, result)) << c.name;
        EXPECT_TRUE(result) << c.name;
        // The flag is expected by the name of the row, so renaming that row means changing this
        // string as well.
        EXPECT_EQ(std::string(c.name) == "a drive being erased", erasingFlag) << c.name;
        expectArray(rig, c.expected, c.name);
        EXPECT_EQ(c.commands, rig.commands()) << c.name;
    }
}

TEST(ArrayDriveSize, AccelerationModeOnlyWithIoBypass)
{
    for (bool bypass : {false, true}) {
        // With no data drives in the array, the acceleration mode can depend on the controller's
        // setting alone.
        ArrayRig rig({});
        if (bypass)
            rig.controllerSays("ATTR_NAME_IO_BYPASS_SUPPORTED", "ATTR_VALUE_IO_BYPASS_SUPPORTED_TRUE");
        bool erasing = false;
        Core::OperationReturn result;
        ReadArrayInfo::publishCommonDriveSize(*rig.array, erasing, result);
        EXPECT_EQ(bypass ? "ATTR_VALUE_ACCELERATION_MODE_INDEPENDENT" : Absent, rig["ATTR_NAME_ACCELERATION_MODE"]);
    }
}

// The summary over logical drives: the array's drive sizes are given as
// the drive-size pass would have published them.
struct SummaryCase {
    const char* name;
    std::vector<std::pair<uint16_t, std::pair<Block, Block>>> logicalDrives; // number, (status, config)
    // Replaces or adds to the default sizes in runSummary, so a row states only what differs.
    Expected given;
    Expected expected;
    // Tells the summary that the drive-size pass failed; the free blocks are then 0 whatever sizes
    // the array carries.
    bool sizeFailed = false;
};

// The number of data drives multiplies the free blocks. Three drives of 1000000 - 32 blocks give
// 2999904 for an empty array, and with 10240 blocks used on each there remain 3 * 989728 =
// 2969184.
void runSummary(const SummaryCase& c, std::initializer_list<unsigned> data = {0, 1, 2})
{
    std::initializer_list<unsigned> none = {};
    std::vector<unsigned> numbers;
    for (const auto& ld : c.logicalDrives)
        numbers.push_back(ld.first);
    // Logical drives are added by number afterwards, because an initializer_list cannot be built
    // from numbers known only at run time.
    ArrayRig rig(data, none);
    for (unsigned n : numbers)
        rig.array->AddLogicalDriveNumber(static_cast<unsigned short>(n));
    for (const auto& ld : c.logicalDrives)
        rig.logicalDrive(ld.first, ld.second.first, ld.second.second);
    Expected given = {{"ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE", "512"},
                      {"ATTR_NAME_ALIGNMENT_SIZE", "512"},
                      {"ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE", "1000000"},
                      {"ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE", "32"}};
    for (const auto& g : c.given)
        given[g.first] = g.second;
    // The sizes must be on the array before the summary runs, as it reads them from there.
    for (const auto& g : given)
        rig.array->Receive(Core::Attribute(g.first, g.second));
    bool erasing = false, initializing = false;
    Core::OperationReturn result;
    ReadArrayInfo::publishLogicalDriveInfo(*rig.array, c.sizeFailed, erasing, initializing, result);
    EXPECT_TRUE(result) << c.name;
    expectArray(rig, c.expected, c.name);
}

// Two rows sit on either side of an alignment boundary: 1000 * 512 bytes is a multiple of 4096 and
// 1001 * 512 is not. The exponent of 200 is out of range and counts as one block, so the single
// block between 100 and 101 is already a gap. Two drives at the same offset share one extent, and
// the later one sets its end, 700, and the last deletable number, 2.
TEST(ArrayLogicalDriveSummary, ExtentsGapsOffsetsAndFreeBlocks)
{
    const Block ok = logicalDriveStatus(0);
    // The end of the last extent is rounded up to the array's alignment: 1000 + 100 = 1100 becomes
    // 1104, a multiple of the 8 blocks in 4096 bytes. A logical drive's exponent of 11 means 2048
    // blocks, or 1 MiB, so after an end at 1000 the next drive may start at 2048 without a gap,
    // but not at 4096. When the 32 reserved blocks exceed a total of 20, the result is 0 and not a
    // wrapped unsigned number.
    const SummaryCase cases[] = {
        {"no logical drives",
         {},
         {},
         {{"ATTR_NAME_NEXT_DATA_OFFSET", "0"},
          {"ATTR_NAME_FREE_BLOCKS", "2999904"},
          {"ATTR_NAME_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES", Absent},
          {"ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE", Absent}}},
        {"reserved blocks beyond the drive size give no free blocks",
         {},
         {{"ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE", "20"}},
         {{"ATTR_NAME_FREE_BLOCKS", "0"}}},
        {"one logical drive of 10240 blocks",
         {{0, {ok, logicalDriveConfig(0, 10240, 0, 2)}}},
         {},
         {{"ATTR_NAME_NEXT_DATA_OFFSET", "10240"},
          {"ATTR_NAME_FREE_BLOCKS", "2969184"},
          {"ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE", "0"},
          {"ATTR_NAME_HAS_FAULT_TOLERANT_DRIVE", "ATTR_VALUE_HAS_FAULT_TOLERANT_DRIVE_TRUE"},
          {"ATTR_NAME_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES", "ATTR_VALUE_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES_FALSE"},
          {"ATTR_NAME_MAX_ALIGNED_PHYSICAL_DRIVE_BLOCK_SIZE", "0"},
          {"ATTR_NAME_ARRAY_HAS_GAPS", Absent},
          {"ATTR_NAME_IS_ARRAY_TRANSFORMING", Absent}}},
        {"free blocks of a failed drive-size pass",
         {{0, {ok, logicalDriveConfig(0, 10240)}}},
         {},
         {{"ATTR_NAME_FREE_BLOCKS", "0"}, {"ATTR_NAME_HAS_FAULT_TOLERANT_DRIVE", Absent}},
         true},
        {"reserved blocks beyond the drive size with logical drives",
         {{0, {ok, logicalDriveConfig(0, 8)}}},
         {{"ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE", "20"}},
         {{"ATTR_NAME_FREE_BLOCKS", "0"}}},
        {"1 MiB alignment, padding up to 2048",
         {{0, {ok, logicalDriveConfig(0, 1000, 11)}}, {1, {ok, logicalDriveConfig(2048, 1000, 11)}}},
         {},
         {{"ATTR_NAME_ARRAY_HAS_GAPS", Absent},
          {"ATTR_NAME_MAX_ALIGNED_PHYSICAL_DRIVE_BLOCK_SIZE", "1048576"},
          {"ATTR_NAME_NEXT_DATA_OFFSET", "3048"},
          {"ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE", "1"}}},
        {"1 MiB alignment, a gap before 4096",
         {{0, {ok, logicalDriveConfig(0, 1000, 11)}}, {1, {ok, logicalDriveConfig(4096, 1000, 11)}}},
         {},
         {{"ATTR_NAME_ARRAY_HAS_GAPS", "ATTR_VALUE_ARRAY_HAS_GAPS_TRUE"},
          {"ATTR_NAME_NEXT_DATA_OFFSET", "5096"},
          {"ATTR_NAME_FREE_BLOCKS", "2984616"}}},
        {"alignment 4096, offset 1001 is unaligned",
         {{0, {ok, logicalDriveConfig(1001, 100)}}},
         {{"ATTR_NAME_ALIGNMENT_SIZE", "4096"}},
         {{"ATTR_NAME_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES", "ATTR_VALUE_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES_TRUE"},
          {"ATTR_NAME_MAX_ALIGNED_PHYSICAL_DRIVE_BLOCK_SIZE", "512"}}},
        {"alignment 4096, offset 1000 is aligned",
         {{0, {ok, logicalDriveConfig(1000, 100)}}},
         {{"ATTR_NAME_ALIGNMENT_SIZE", "4096"}},
         {{"ATTR_NAME_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES", "ATTR_VALUE_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES_FALSE"},
          {"ATTR_NAME_MAX_ALIGNED_PHYSICAL_DRIVE_BLOCK_SIZE", "4096"},
          {"ATTR_NAME_NEXT_DATA_OFFSET", "1104"}}},
        {"equal offsets: one extent, the later number last",
         {{0, {ok, logicalDriveConfig(0, 500)}}, {2, {ok, logicalDriveConfig(0, 700)}}},
         {},
         {{"ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE", "2"}, {"ATTR_NAME_NEXT_DATA_OFFSET", "700"}}},
        {"an expanding logical drive transforms the array",
         {{0, {logicalDriveStatus(10), logicalDriveConfig(0, 100)}}},
         {},
         {{"ATTR_NAME_IS_ARRAY_TRANSFORMING", "ATTR_VALUE_IS_ARRAY_TRANSFORMING_TRUE"}}},
        {"an erasing logical drive does not",
         {{0, {logicalDriveStatus(15), logicalDriveConfig(0, 100)}}},
         {},
         {{"ATTR_NAME_IS_ARRAY_TRANSFORMING", Absent}}},
        {"a wild alignment exponent counts as one block",
         {{0, {ok, logicalDriveConfig(0, 100, 200)}}, {1, {ok, logicalDriveConfig(101, 100, 200)}}},
         {},
         {{"ATTR_NAME_ARRAY_HAS_GAPS", "ATTR_VALUE_ARRAY_HAS_GAPS_TRUE"}}},
    };
    for (const SummaryCase& c : cases)
        runSummary(c);
}

TEST(ArrayLogicalDriveSummary, MultiDomainStatusAndAFailedSense)
{
    ArrayRig rig({0, 1}, {0, 1});
    rig.controllerSays("ATTR_NAME_MULTI_PATH_SUPPORTED", "ATTR_VALUE_MULTI_PATH_SUPPORTED_TRUE");
    // Logical drive 0 answers in full, so its path failure is published before the loop reaches
    // drive 1 and survives the failure there.
    rig.tree.rig.controller->setBlock(0x12, 0, 0, logicalDriveStatus(0, 0x02).bytes);
    rig.tree.rig.controller->setBlock(0x50, 0, 0, logicalDriveConfig(0, 100).bytes);
    // Logical drive 1 answers no status: the loop ends there.
    rig.tree.rig.controller->injectFaultFor(0x12, Sim::checkCondition(5, 0x24, 0), Sim::BmicController::Forever, 1);
    // A number left by an earlier run. A summary that ends early must remove it, or it would pass
    // for the result of this one.
    rig.array->Receive(Core::Attribute("ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE", "7"));
    bool erasing = false, initializing = false;
    Core::OperationReturn result;
    ReadArrayInfo::publishLogicalDriveInfo(*rig.array, false, erasing, initializing, result);
    EXPECT_FALSE(result);
    EXPECT_EQ("ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE", rig["ATTR_NAME_MULTI_DOMAIN_STATUS"]);
    EXPECT_EQ(Absent, rig["ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE"]);
    EXPECT_EQ(Absent, rig["ATTR_NAME_NEXT_DATA_OFFSET"]);
    // The status of a drive is read before its configuration, so after the refused status of drive
    // 1 no 50:1 follows.
    EXPECT_EQ((std::vector<std::string>{"12:0", "50:0", "12:1"}), rig.commands());
}

// The order from the top is failed drive, missing data drive, erasing, gap, small spare,
// initializing, OK. Most rows also switch on conditions of lower rank: the missing drive comes
// with an erasing logical drive, a gap and a small spare. A new condition needs a row that sets it
// against its neighbour in rank.
TEST(ArrayStatus, TheFirstConditionThatHoldsRanksHighest)
{
    struct Case {
        const char* name;
        bool failedDrive;
        bool dataDriveMissing;
        // Here 15 reads as erasing, 18 and 19 both as initializing, and 0 as healthy.
        uint8_t firstStatus;   // logical drive 0
        bool gap;              // logical drive 1 placed after a gap
        bool smallSpare;
        const char* status;
    } const cases[] = {
        {"failed drive over a missing one", true, true, 0, false, false, "ATTR_VALUE_STATUS_HAS_FAILED_PHYSICAL_DRIVE"},
        {"missing data drive", false, true, 15, true, true, "ATTR_VALUE_STATUS_FAILED"},
        {"erasing over a gap", false, false, 15, true, true, "ATTR_VALUE_STATUS_HAS_ERASING_DRIVE"},
        {"gap over initializing", false, false, 18, true, true, "ATTR_VALUE_STATUS_LOGICAL_DRIVES_NOT_CONTIGUOUS"},
        {"small spare over initializing", false, false, 19, false, true, "ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL"},
        {"initializing", false, false, 18, false, false, "ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE"},
        {"healthy", false, false, 0, false, false, "ATTR_VALUE_STATUS_OK"},
    };
    for (const Case& c : cases) {
        // The lists are the data drives, the logical drives, the spares and the failed drives.
        // Drive 3 is not a data drive, so its failure does not also count as a missing one.
        ArrayRig rig({0, 1}, {0, 1}, {5}, c.failedDrive ? std::initializer_list<unsigned>{3}
                                                        : std::initializer_list<unsigned>{});
        rig.identify(0, presentDrive(100000, 32));
        // A data drive left unidentified refuses the command and is taken as missing.
        if (!c.dataDriveMissing)
            rig.identify(1, presentDrive(100000, 32));
        rig.logicalDrive(0, logicalDriveStatus(c.firstStatus), logicalDriveConfig(0, 1000));
        // Logical drive 0 ends at block 1000, so a start at 1000 follows directly and one at 5000
        // leaves a gap.
        rig.logicalDrive(1, logicalDriveStatus(0), logicalDriveConfig(c.gap ? 5000 : 1000, 1000));
        // A spare must hold at least the 100000 blocks of the data drives: the same size is
        // enough, one block less is too small.
        rig.drive(5, Schema::PhysicalDrive::SPARE_DRIVE,
                  {{"ATTR_NAME_TOTAL_BLOCKS", c.smallSpare ? "99999" : "100000"}});
        const Core::OperationReturn result = readArray(*rig.array);
        EXPECT_TRUE(result) << c.name;
        EXPECT_EQ(c.status, rig["ATTR_NAME_STATUS"]) << c.name;
        EXPECT_EQ("A", rig["ATTR_NAME_ARRAY_LABEL"]) << c.name;
        // The type belongs to the bottom-up visit and must not appear in this one.
        EXPECT_EQ(Absent, rig["ATTR_NAME_ARRAY_TYPE"]) << c.name;
    }
}

TEST(ArrayStatus, AFailedSenseLeavesTheEarlierStatus)
{
    // Logical drive 0 exists but has no status answer loaded, so the visit fails after the drive
    // sizes are published and before a new status is chosen. That is why the new 100000 stands
    // beside the old OK.
    ArrayRig rig({0}, {0});
    rig.identify(0, presentDrive(100000, 32));
    rig.array->Receive(Core::Attribute("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"));
    EXPECT_FALSE(readArray(*rig.array));
    EXPECT_EQ("ATTR_VALUE_STATUS_OK", rig["ATTR_NAME_STATUS"]);
    EXPECT_EQ("100000", rig["ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE"]);
}

// The attribute has three outcomes: absent while the controller's setting is off, true if a drive
// of this array has the PSA failure status, and false otherwise. Drive 9 lies outside the array,
// whose one data drive is 0, so its failure must not count.
TEST(ArrayPredictiveSpare, OnlyWhenPredictiveSpareRebuildIsOn)
{
    struct Case {
        bool enabled;
        const char* driveStatus;
        unsigned driveNumber;
        const char* expected;
    } const cases[] = {
        {false, "ATTR_VALUE_STATUS_FAILED_DUE_TO_PSA", 0, Absent},
        {true, "ATTR_VALUE_STATUS_FAILED_DUE_TO_PSA", 0, "ATTR_VALUE_HAS_FAILED_DRIVES_FROM_PREDICTIVE_SPARE_REBUILD_TRUE"},
        {true, "ATTR_VALUE_STATUS_FAILED_DUE_TO_PSA", 9, "ATTR_VALUE_HAS_FAILED_DRIVES_FROM_PREDICTIVE_SPARE_REBUILD_FALSE"},
        {true, "ATTR_VALUE_STATUS_OK", 0, "ATTR_VALUE_HAS_FAILED_DRIVES_FROM_PREDICTIVE_SPARE_REBUILD_FALSE"},
    };
    for (const Case& c : cases) {
        ArrayRig rig({0});
        rig.identify(0, presentDrive(1000));
        if (c.enabled)
            rig.controllerSays("ATTR_NAME_PREDICTIVE_SPARE_REBUILD", "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED");
        rig.drive(static_cast<unsigned short>(c.driveNumber), Schema::PhysicalDrive::DATA_DRIVE,
                  {{"ATTR_NAME_STATUS", c.driveStatus}});
        readArray(*rig.array);
        EXPECT_EQ(c.expected, rig["ATTR_NAME_HAS_FAILED_DRIVES_FROM_PREDICTIVE_SPARE_REBUILD"])
            << c.enabled << c.driveStatus << c.driveNumber;
    }
}

TEST(ArraySpareSize, SparesWithoutASizeAreNotJudged)
{
    ArrayRig rig({0}, {}, {4, 5});
    // Set by hand because checkSpareDriveSize is called alone here, without the drive-size pass
    // that publishes this number in a whole visit.
    rig.array->Receive(Core::Attribute("ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE", "1000"));
    rig.drive(4, Schema::PhysicalDrive::SPARE_DRIVE, {});
    auto five = rig.drive(5, Schema::PhysicalDrive::SPARE_DRIVE, {{"ATTR_NAME_TOTAL_BLOCKS", "1000"}});
    EXPECT_TRUE(ReadArrayInfo::checkSpareDriveSize(*rig.array));
    // One block below the array's 1000 fails the check, while the equal size just above passed.
    five->Receive(Core::Attribute("ATTR_NAME_TOTAL_BLOCKS", "999"));
    EXPECT_FALSE(ReadArrayInfo::checkSpareDriveSize(*rig.array));
    // A spare of another array is not this array's concern.
    rig.array->SpareDriveListIs(SchemaTest::mapOf(16, {4}));
    EXPECT_TRUE(ReadArrayInfo::checkSpareDriveSize(*rig.array));
}

// Arrays whose logical drives carry the types and signatures the logical
// drive read would have published.
struct TypedLogicalDrive {
    const char* type; // nullptr: no type
    // Peers point at each other: a drive with signature 1 and other signature 11 belongs to the
    // one with signature 11 and other signature 1.
    const char* signature;
    const char* other;
};

// Builds an array with one logical drive for each entry, numbered upward from firstNumber. Callers
// start a second array at 10 to keep the logical drive numbers on one controller distinct. A null
// type or signature publishes nothing, which makes an untyped or unpaired drive.
Common::shared_ptr<Schema::Array> typedArray(const SchemaTest::DevicePtr& controller, unsigned short number,
                                             const std::vector<TypedLogicalDrive>& drives, unsigned short firstNumber)
{
    auto array = SchemaTest::attach(controller, SchemaTest::array(number, SchemaTest::mapOf(16, {number})));
    unsigned short n = firstNumber;
    for (const TypedLogicalDrive& d : drives) {
        auto drive = SchemaTest::attach(array->getDevicePtr(), SchemaTest::logicalDrive(n++));
        if (d.type)
            drive->Receive(Core::Attribute("ATTR_NAME_LOGICAL_DRIVE_TYPE", d.type));
        if (d.signature)
            drive->Receive(Core::Attribute("ATTR_NAME_SIGNATURE", d.signature));
        if (d.other)
            drive->Receive(Core::Attribute("ATTR_NAME_SIGNATURE_OTHER", d.other));
    }
    return array;
}

// The type comes from the logical drives, which are then relabelled to fit. A primary array needs
// a peer array with enough logical drives: two against two stays primary, two against one becomes
// data along with its drives. A backup outranks a primary, and backups without a peer turn into
// orphans. Order counts as well: data before a primary gives data, while a primary before data
// stays primary.
TEST(ArrayType, FromTheLogicalDrivesWithRelabelling)
{
    constexpr const char* Data = "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA";
    constexpr const char* Primary = "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_PRIMARY";
    constexpr const char* Backup = "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP";
    constexpr const char* Orphan = "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN";
    constexpr const char* Cache = "ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE";
    struct Case {
        const char* name;
        std::vector<TypedLogicalDrive> drives;
        std::vector<TypedLogicalDrive> peers; // on a second array
        const char* arrayType;
        // One entry for each logical drive of the first array, in order; the labels of the peers
        // are not compared.
        std::vector<std::string> typesAfter;
    } const cases[] = {
        {"no logical drives", {}, {}, "ATTR_VALUE_ARRAY_TYPE_DATA", {}},
        {"primary, primary with a peer array of two",
         {{Primary, "1", "11"}, {Primary, "2", "12"}},
         {{Backup, "11", "1"}, {Backup, "12", "2"}},
         "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_PRIMARY",
         {Primary, Primary}},
        {"primary, primary with a peer array of one",
         {{Primary, "1", "11"}, {Primary, "2", "12"}},
         {{Backup, "11", "1"}},
         "ATTR_VALUE_ARRAY_TYPE_DATA",
         {Data, Data}},
        {"primary without a peer", {{Primary, "1", nullptr}}, {}, "ATTR_VALUE_ARRAY_TYPE_DATA", {Data}},
        {"data, primary", {{Data, "1", nullptr}, {Primary, "2", "12"}}, {}, "ATTR_VALUE_ARRAY_TYPE_DATA", {Data, Data}},
        {"primary, data with a peer array of two",
         {{Primary, "1", "11"}, {Data, "2", nullptr}},
         {{Backup, "11", "1"}, {Backup, "12", "2"}},
         "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_PRIMARY",
         {Primary, Data}},
        {"backup, backup without a peer",
         {{Backup, "1", "11"}, {Backup, "2", "12"}},
         {},
         "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN",
         {Orphan, Orphan}},
        {"primary, backup: the backup wins",
         {{Primary, "1", "11"}, {Backup, "2", "12"}},
         {{Primary, "11", "1"}, {Primary, "12", "2"}},
         "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP",
         {Primary, Backup}},
        {"an untyped drive after a primary",
         {{Primary, "1", "11"}, {nullptr, "2", nullptr}},
         {{Backup, "11", "1"}, {Backup, "12", "2"}},
         "ATTR_VALUE_ARRAY_TYPE_DATA",
         {Data, Data}},
        {"cache", {{Cache, "1", nullptr}}, {}, "ATTR_VALUE_ARRAY_TYPE_CACHE", {Cache}},
    };
    for (const Case& c : cases) {
        Sim::Environment sim;
        ControllerTree tree(sim.kernel());
        auto array = typedArray(tree.controller->getDevicePtr(), 0, c.drives, 0);
        // Without peers there is no second array at all, rather than an empty one.
        if (!c.peers.empty())
            typedArray(tree.controller->getDevicePtr(), 1, c.peers, 10);
        // A type from an earlier run, which the visit must replace where the row expects another.
        // The next test shows the exception, an array already typed as cache.
        array->Receive(Core::Attribute("ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_DATA"));
        EXPECT_TRUE(readArray(*array, true)) << c.name;
        EXPECT_EQ(c.arrayType, array->getValueFor("ATTR_NAME_ARRAY_TYPE")) << c.name;
        std::vector<std::string> types;
        for (const auto& drive : logicalDriveFinder(array->getDevicePtr()))
            types.push_back(drive->getValueFor("ATTR_NAME_LOGICAL_DRIVE_TYPE"));
        EXPECT_EQ(c.typesAfter, types) << c.name;
        // The bottom-up pass sends nothing.
        EXPECT_TRUE(tree.rig.controller->requests().empty()) << c.name;
    }
}

TEST(ArrayType, ACacheArrayKeepsItsType)
{
    Sim::Environment sim;
    ControllerTree tree(sim.kernel());
    // A lone primary without a peer would turn the array into data, as the table above shows, so a
    // kept cache type can only come from the array's own earlier type.
    auto array = typedArray(tree.controller->getDevicePtr(), 0,
                            {{"ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_PRIMARY", "1", nullptr}}, 0);
    array->Receive(Core::Attribute("ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_CACHE"));
    readArray(*array, true);
    EXPECT_EQ("ATTR_VALUE_ARRAY_TYPE_CACHE", array->getValueFor("ATTR_NAME_ARRAY_TYPE"));
}

TEST(MirrorPeerLogicalDriveFinder, BySignatureAcrossTheStorageSystem)
{
    Sim::Environment sim;
    ControllerTree tree(sim.kernel());
    auto first = typedArray(tree.controller->getDevicePtr(), 0, {{nullptr, "1", "11"}, {nullptr, "2", nullptr},
                                                                  {nullptr, "3", "99"}}, 0);
    auto second = typedArray(tree.controller->getDevicePtr(), 1, {{nullptr, "11", "1"}}, 10);
    const auto drives = logicalDriveFinder(first->getDevicePtr());
    // The iterator follows the order in which typedArray attached the drives, so reordering the
    // entries above changes which case each step tests.
    auto it = drives.begin();
    // The peer is in the other array, so the search has to go beyond the array of the drive it
    // starts from.
    const auto peer = mirrorPeerLogicalDriveFinder(*it);
    // Ends the test if no peer was found, since the next line dereferences it.
    ASSERT_TRUE(peer);
    EXPECT_EQ("11", peer->getValueFor("ATTR_NAME_SIGNATURE"));
    EXPECT_FALSE(mirrorPeerLogicalDriveFinder(*++it)); // no other signature
    EXPECT_FALSE(mirrorPeerLogicalDriveFinder(*++it)); // matches no drive
    // A null drive is accepted and simply has no peer.
    EXPECT_FALSE(mirrorPeerLogicalDriveFinder(Common::shared_ptr<Core::Device>()));
}

} // namespace
