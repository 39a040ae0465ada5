// The packing of an array's logical drives on the simulated controller:
// the drive behind a gap moves down to the end of the one before it, the
// drives before the gap are left alone, and the array is offered the
// packing only when it has logical drives and gaps between them.
#include "operations/config/arrays/transformations/WriteRemoveArrayGaps.h"
#include "tests/operations/config/CapabilityText.h"
#include "tests/operations/config/TransformationRig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ConfigTest::Attributes;

constexpr uint8_t Sense = 0x50, Change = 0x54;
constexpr std::size_t DataOffset = 66;

// Logical drive 0 at the array's start taking 750,000 blocks of each
// member, then a free gap of 250,000 blocks, then logical drive 1 of
// 500,000 blocks; both aligned to 1 MiB.
struct GapRig : ConfigTest::TransformationRig {
    GapRig() : TransformationRig(1000000, "100000000", "1000000")
    {
        set(*data, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_LOGICAL_DRIVES_NOT_CONTIGUOUS"}});
        placeDrive(layout("750000"));
        second = logicalDrive(data, 1,
                              {{"ATTR_NAME_DRIVE_NUMBER", "1"},
                               {"ATTR_NAME_DATA_OFFSET", "1000000"},
                               {"ATTR_NAME_BLOCK_SIZE", "512"},
                               {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
                               {"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA"}});
        set(*second, layout("500000"));
        data->AddLogicalDriveNumber(1);
    }
    static Attributes layout(const std::string& blocksPerDrive)
    {
        return {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_5"},
                {"ATTR_NAME_STRIPE_SIZE", "128"},
                {"ATTR_NAME_SECTORS", "63"},
                {"ATTR_NAME_HEADS", "255"},
                {"ATTR_NAME_ALIGNMENT_SIZE", "1048576"},
                {"ATTR_NAME_USEABLE_BLOCKS", "1000000"},
                {"ATTR_NAME_TOTAL_BLOCKS", "1000000"},
                {"ATTR_NAME_BLOCKS_PER_DRIVE", blocksPerDrive}};
    }
    std::string reason() { return ConfigTest::reasonOf(Operations::WriteRemoveGapsFilter().applyImpl(data->getDevicePtr())); }
    Core::OperationReturn pack() { return Operations::WriteRemoveArrayGaps().visit(*data); }

    Common::shared_ptr<Schema::LogicalDrive> second;
};

uint32_t offsetIn(const std::vector<uint8_t>& record)
{
    return record[DataOffset] | record[DataOffset + 1] << 8 | record[DataOffset + 2] << 16 |
           static_cast<uint32_t>(record[DataOffset + 3]) << 24;
}

TEST(RemoveArrayGaps, TheDriveBehindTheGapMovesToTheNextAlignedBlock)
{
    GapRig rig;
    const Core::OperationReturn result = rig.pack();
    ASSERT_TRUE(result) << result.getValueFor("ATTR_NAME_STATUS");
    EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_SUCCESS");
    // Only drive 1 is rewritten, at 751,616: the first multiple of 2048
    // blocks at or after 750,000.
    const auto changes = rig.sent(Change);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].driveIndex, 1u);
    EXPECT_EQ(offsetIn(changes[0].dataOut), 751616u);
    EXPECT_EQ(rig.sent(Sense).size(), 1u);
}

TEST(RemoveArrayGaps, FailuresOfThePlanAndOfTheController)
{
    {
        // The packed plan must end within the array's blocks per drive:
        // with fewer than drive 1 needs nothing is sent.
        GapRig rig;
        rig.set(*rig.data, {{"ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE", "1000000"}});
        EXPECT_EQ(rig.pack().getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_FAILURE");
        EXPECT_TRUE(rig.sent(Change).empty());
    }
    {
        GapRig rig;
        rig.bmic->injectFaultFor(Change, Sim::checkCondition(0x05, 0x24, 0x00));
        EXPECT_EQ(rig.pack().getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_FAILURE");
    }
}

TEST(RemoveArrayGaps, FilterRefusals)
{
    struct Case {
        const char* what;
        void (*change)(GapRig&);
        const char* reason;
        const char* comment;
    };
    const Case cases[] = {
        {"gaps", [](GapRig&) {}, "", nullptr},
        {"contiguous", [](GapRig& rig) { rig.set(*rig.data, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}}); },
         "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_NO_GAPS", ""},
        {"failed array", [](GapRig& rig) { rig.set(*rig.data, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}); },
         "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK", ""},
        {"no status", [](GapRig& rig) { rig.data->Clear("ATTR_NAME_STATUS"); },
         "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK", ""},
        {"no logical drives",
         [](GapRig& rig) {
             rig.data->RemoveLogicalDriveNumber(0);
             rig.data->RemoveLogicalDriveNumber(1);
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN", nullptr},
        {"caching array",
         [](GapRig& rig) { rig.set(*rig.data, {{"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_CACHE"}}); },
         "ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE", nullptr},
        {"stripe too large",
         [](GapRig& rig) {
             rig.set(*rig.second, {{"ATTR_NAME_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM",
                                    "ATTR_VALUE_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM_TRUE"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM",
         "A logical drive in the array has a stripe size too large to transform"},
        {"failed logical drive",
         [](GapRig& rig) { rig.set(*rig.second, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}); },
         "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_FAILED_LOGICAL_DRIVE",
         "One or more logical drives have failed - ATTR_NAME_STATUS = FAILED"},
    };
    for (const Case& c : cases) {
        GapRig rig;
        c.change(rig);
        const Core::FilterReturn verdict = Operations::WriteRemoveGapsFilter().applyImpl(rig.data->getDevicePtr());
        EXPECT_EQ(ConfigTest::reasonOf(verdict), c.reason) << c.what;
        if (c.comment != nullptr) {
            EXPECT_EQ(verdict.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"), c.comment) << c.what;
        }
    }
}

} // namespace
