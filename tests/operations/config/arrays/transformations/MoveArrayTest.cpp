// The array move on the simulated controller: the end of the used space
// each drive must hold, the drives its capability offers, its filter's
// refusals, the configuration changes it sends over the new drives, and
// the argument refusals that send nothing.
#include "operations/config/arrays/transformations/WriteMoveArray.h"
#include "tests/operations/config/CapabilityText.h"
#include "tests/operations/config/NamedDrives.h"
#include "tests/operations/config/SoleChange.h"
#include "schema/search/DevicesDown.h"
#include "tests/operations/config/RefusedWrites.h"
#include "tests/operations/config/TransformationRig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ConfigTest::Attributes;

// Logical drive 0 of a RAID 5 over the array's four SAS drives 0 to 3,
// 1,000,000 blocks on each; unassigned SAS drives 4 (large enough) and 5
// (one block short), and SATA drive 6, on a controller with KRX and ZUB
// support.
struct MoveRig : ConfigTest::TransformationRig {
    MoveRig() : TransformationRig(6000000, "10000000", "1000000")
    {
        says({{"ATTR_NAME_ZUB_SUPPORTED", "ATTR_VALUE_ZUB_SUPPORTED_TRUE"},
              {"ATTR_NAME_KRX_SUPPORTED", "ATTR_VALUE_KRX_SUPPORTED_TRUE"}});
        set(*data, {{"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS"}});
        placeDrive({{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_5"},
                    {"ATTR_NAME_STRIPE_SIZE", "128"},
                    {"ATTR_NAME_USEABLE_BLOCKS", "3000000"},
                    {"ATTR_NAME_TOTAL_BLOCKS", "4000000"},
                    {"ATTR_NAME_BLOCKS_PER_DRIVE", "1000000"}});
        for (unsigned short n = 0; n < 4; ++n)
            member(n, "ATTR_VALUE_DRIVE_TYPE_DATA");
        member(4, "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED");
        member(5, "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED", "1000999");
        member(6, "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED", "9000000", "ATTR_VALUE_INTERFACE_SATA");
    }
    Common::shared_ptr<Schema::PhysicalDrive> member(unsigned short n, const char* type,
                                                     const char* blocks = "1001000",
                                                     const char* interface = "ATTR_VALUE_INTERFACE_SAS")
    {
        return ControllerRig::drive(n, {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"},
                  {"ATTR_NAME_UNIQUE_ID", "PD-" + std::to_string(n)},
                  {"ATTR_NAME_DEVICE_NUMBER", std::to_string(n)},
                  {"ATTR_NAME_INTERFACE", interface},
                  {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
                  {"ATTR_NAME_DRIVE_TYPE", type},
                  {"ATTR_NAME_TOTAL_BLOCKS", blocks},
                  {"ATTR_NAME_RIS_BLOCKS", "1000"}});
    }
    std::vector<std::string> offered()
    {
        return ConfigTest::capabilityLines(*Operations::WriteMoveArray().getCapabilityPtr(data->getDevicePtr()));
    }
    std::string reason()
    {
        return ConfigTest::reasonOf(Operations::WriteMoveArray().pFilter()->applyImpl(data->getDevicePtr()));
    }
    // Through the array, as callers perform it: its guard first.
    Core::OperationReturn move(const std::vector<std::string>& ids)
    {
        Attributes arguments;
        for (const std::string& id : ids)
            arguments.push_back({"ATTR_NAME_UNIQUE_ID", id});
        return ConfigTest::performOn<Operations::WriteMoveArray>(*data, arguments);
    }
    // What the filter refuses, performed anyway through the array: the
    // filter's reason and nothing written.
    void expectRefused(const char* expected)
    {
        EXPECT_EQ(reason(), expected);
        bmic->clearRequests();
        ConfigTest::expectRefusedWithNothingWritten(*this, ConfigTest::performOn<Operations::WriteMoveArray>(*data),
                                                    expected);
        EXPECT_FALSE(data->isDeleted());
    }
};

TEST(MoveArray, EachDriveMustHoldTheEndOfTheLastLogicalDrive)
{
    MoveRig rig;
    EXPECT_EQ(Operations::WriteMoveArray::minimumDriveSize(rig.data->getDevicePtr()), 1000000u);
    // A second drive further on decides, not the larger one before it.
    rig.logicalDrive(rig.data, 1, {{"ATTR_NAME_DATA_OFFSET", "2048"}, {"ATTR_NAME_BLOCKS_PER_DRIVE", "1000"}});
    rig.set(*rig.drive, {{"ATTR_NAME_BLOCKS_PER_DRIVE", "2000"}});
    EXPECT_EQ(Operations::WriteMoveArray::minimumDriveSize(rig.data->getDevicePtr()), 3048u);
    EXPECT_EQ(Operations::WriteMoveArray::minimumDriveSize(ConfigTest::ControllerRig().array(0, PhysicalDriveMap(16))
                                                                 ->getDevicePtr()),
              0u);
}

TEST(MoveArray, OffersTheMembersAndTheUnassignedDrivesLargeEnough)
{
    MoveRig rig;
    EXPECT_EQ(rig.offered(),
              std::vector<std::string>{"ATTR_NAME_UNIQUE_ID: PD-0(d)(c) PD-1(d)(c) PD-2(d)(c) PD-3(d)(c) PD-4"});
    const auto root = Operations::WriteMoveArray().getCapabilityPtr(rig.data->getDevicePtr());
    ASSERT_NE(root->beginChild(), root->endChild());
    const auto drives = *root->beginChild();
    EXPECT_EQ(drives->getValueFor("ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM"), "4");
    EXPECT_EQ(drives->getValueFor("ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM"), "4");
    EXPECT_EQ(rig.reason(), "");

}

TEST(MoveArray, PredictedFailuresAndSmallDrivesLeaveNoDriveToMoveTo)
{
    {
        // Predicted to fail: offered while predictive spare rebuild is off.
        MoveRig rig;
        auto drives = Schema::devicesDown(rig.controller->getDevicePtr(), {{"ATTR_NAME_UNIQUE_ID", "PD-4"}});
        ASSERT_EQ(drives.size(), 1u);
        rig.set(*drives.front(), {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_PREDICTIVE_FAILURE"}});
        EXPECT_EQ(rig.offered().size(), 1u);
        rig.says({{"ATTR_NAME_PREDICTIVE_SPARE_REBUILD", "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED"}});
        EXPECT_TRUE(rig.offered().empty());
        EXPECT_EQ(Operations::WriteMoveArray().getCapabilityPtr(rig.data->getDevicePtr())
                      ->getValueFor("ATTR_NAME_UNAVAILABLE_REASON"),
                  "ATTR_VALUE_UNAVAILABLE_REASON_DRIVES_FOR_TRANSFORMATION_NOT_AVAILABLE");
        EXPECT_EQ(rig.reason(), "ATTR_VALUE_UNAVAILABLE_REASON_DRIVES_FOR_TRANSFORMATION_NOT_AVAILABLE");
    }
}

TEST(MoveArray, FilterRefusals)
{
    {
        // Moving is a KRX transformation: without the feature it is refused
        // for that, before the ZUB test.
        MoveRig rig;
        rig.says({{"ATTR_NAME_KRX_SUPPORTED", "ATTR_VALUE_KRX_SUPPORTED_FALSE"},
                  {"ATTR_NAME_ZUB_SUPPORTED", "ATTR_VALUE_ZUB_SUPPORTED_FALSE"}});
        rig.expectRefused("ATTR_VALUE_UNAVAILABLE_REASON_KRX_NOT_SUPPORTED");
    }
    {
        // A controller without the move support.
        MoveRig rig;
        rig.says({{"ATTR_NAME_ZUB_SUPPORTED", "ATTR_VALUE_ZUB_SUPPORTED_FALSE"}});
        rig.expectRefused("ATTR_VALUE_UNAVAILABLE_REASON_ZUB_NOT_SUPPORTED");
    }
    {
        MoveRig rig;
        rig.set(*rig.data, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE"}});
        rig.expectRefused("ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK");
    }
    {
        MoveRig rig;
        rig.set(*rig.drive, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}});
        rig.expectRefused("ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_FAILED_LOGICAL_DRIVE");
    }
    {
        // An array without logical drives has nothing to move.
        MoveRig rig;
        rig.data->RemoveLogicalDriveNumber(0);
        rig.expectRefused("ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN");
    }
}

TEST(MoveArray, WritesEachLogicalDriveOverTheNewDrives)
{
    MoveRig rig;
    const Core::OperationReturn result = rig.move({"PD-0", "PD-1", "PD-2", "PD-4"});
    ASSERT_TRUE(result) << result.getValueFor("ATTR_NAME_STATUS");
    const std::vector<uint8_t> record = ConfigTest::soleChangeOfDrive0(rig);
    ASSERT_FALSE(record.empty());
    EXPECT_EQ(record[10], 4);          // four drives
    EXPECT_EQ(record[98], 0x17);       // drives 0, 1, 2 and 4
    EXPECT_EQ(record[114], 0);         // no spare
}

TEST(MoveArray, ArgumentsItCannotTakeSendNothing)
{
    struct Case {
        std::vector<std::string> ids;
        const char* status;
        const char* reason;
    };
    const Case cases[] = {
        {{"PD-0", "PD-1", "PD-2", "NOWHERE"}, "ATTR_VALUE_STATUS_ARGUMENT_INVALID", ""},
        {{"PD-0", "PD-1", "PD-2", "PD-5"}, "ATTR_VALUE_STATUS_FAILURE", "ATTR_VALUE_OPERATION_FAILURE_REASON_DRIVE_SIZE_TOO_SMALL"},
        {{"PD-0", "PD-1", "PD-2", "PD-2"}, "ATTR_VALUE_STATUS_FAILURE",
         "ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_NUMBER_OF_DISKS"},
        {{}, "ATTR_VALUE_STATUS_FAILURE", "ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_NUMBER_OF_DISKS"},
    };
    for (const Case& c : cases) {
        MoveRig rig;
        const Core::OperationReturn result = rig.move(c.ids);
        EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), c.status) << c.ids.size();
        EXPECT_EQ(result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON"), c.reason);
        EXPECT_TRUE(rig.bmic->requests().empty());
    }
    {
        // Drives of different shingled-recording support: drive 7 besides
        // drive 4, which the filter still offers.
        MoveRig rig;
        rig.member(7, "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED");
        for (const char* id : {"PD-0", "PD-7"}) {
            auto drives = Schema::devicesDown(rig.controller->getDevicePtr(), {{"ATTR_NAME_UNIQUE_ID", id}});
            rig.set(*drives.front(), {{"ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT",
                                       std::string(id) == "PD-0" ? "ATTR_VALUE_SMR_NONE" : "ATTR_VALUE_SMR_HOST_AWARE"}});
        }
        const Core::OperationReturn result = rig.move({"PD-0", "PD-1", "PD-2", "PD-7"});
        EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_ARGUMENT_INVALID")
            << result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON");
        EXPECT_EQ(result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON"),
                  "ATTR_VALUE_OPERATION_FAILURE_REASON_SMR_DISK_TYPE_MISMATCH");
        EXPECT_TRUE(rig.bmic->requests().empty());
    }
}

// Each named drive as the capability offers it and the move takes it:
// the array's own drives and unassigned ones are taken; a data drive or
// spare of another array (which the move would break), a drive whose
// reserved blocks exceed its total (its size would wrap to a huge one), a
// drive numbered beyond the drive map and one of another interface are
// neither offered nor taken: refused before anything is sent, the tree
// left as it was.
TEST(MoveArray, NamedDrives)
{
    using ConfigTest::NamedDrive;
    const char* Invalid = ConfigTest::ArgumentInvalid;
    const NamedDrive cases[] = {
        {"PD-4", true, "ATTR_VALUE_STATUS_SUCCESS", ""},   // unassigned
        {"PD-3", true, "ATTR_VALUE_STATUS_SUCCESS", ""},   // its own member
        {"PD-7", false, Invalid, ""},                      // data drive of another array
        {"PD-8", false, Invalid, ""},                      // spare of another array
        {"PD-9", false, "ATTR_VALUE_STATUS_FAILURE", "ATTR_VALUE_OPERATION_FAILURE_REASON_DRIVE_SIZE_TOO_SMALL"},
        {"PD-200", false, Invalid, ""},                    // beyond the 128-drive map
        {"PD-6", false, Invalid, ""},                      // SATA
    };
    for (const NamedDrive& c : cases) {
        SCOPED_TRACE(c.drive);
        MoveRig rig;
        rig.member(7, "ATTR_VALUE_DRIVE_TYPE_DATA");
        rig.member(8, "ATTR_VALUE_DRIVE_TYPE_SPARE");
        rig.member(9, "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED", "999");   // 1,000 reserved
        rig.member(200, "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED");
        EXPECT_EQ(ConfigTest::offersValue(rig.offered(), c.drive), c.offered);
        const Attributes before = ConfigTest::driveTypes(*rig.controller);
        const PhysicalDriveMap members = rig.data->dataDriveList();

        std::vector<std::string> ids = {"PD-0", "PD-1", "PD-2", c.drive};
        const Core::OperationReturn result = rig.move(ids);
        ConfigTest::expectOutcome(result, c);
        if (!result) {
            EXPECT_TRUE(rig.bmic->requests().empty());
            EXPECT_EQ(ConfigTest::driveTypes(*rig.controller), before);
            EXPECT_TRUE(rig.data->dataDriveList() == members);
        }
    }
}

} // namespace
