// The logical-drive move on the simulated controller: the targets its
// capability offers (existing arrays of as many drives with room, new
// arrays of one interface), its filter's refusals, the configuration
// change it sends for a move into an existing array, byte for byte, and
// the argument refusals that send nothing.
#include "operations/config/logical/WriteMoveLogicalDrive.h"
#include "core/devicemodel/OperationRegistry.h"
#include "schema/search/DevicesDown.h"
#include "tests/operations/config/CapabilityText.h"
#include "tests/operations/config/NamedDrives.h"
#include "tests/operations/config/SoleChange.h"
#include "tests/support/rigs/CreationRig.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using ConfigTest::Attributes;

constexpr uint8_t Change = 0x54;

// Logical drive 0, a RAID 1 of 1,000 blocks on each of array A's SAS
// drives 0 and 1, and array B over SAS drives 2 and 3 with room for it;
// unassigned drives 4 and 5 (SAS) and 6 (SATA), on a controller that
// moves logical drives.
struct MoveRig : ConfigTest::CreationRig {
    MoveRig()
    {
        says({{"ATTR_NAME_MOVE_LUN_SUPPORTED", "ATTR_VALUE_MOVE_LUN_SUPPORTED_TRUE"},
              {"ATTR_NAME_CACHE_STATUS", "ATTR_VALUE_CACHE_STATUS_OK"},
              {"ATTR_NAME_TRANSFORMATION_CACHE_SIZE", "1000000"},
              {"ATTR_NAME_MAX_DRIVES_PER_ARRAY", "16"}});
        source = dataArray({0, 1});
        set(*source, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
                      {"ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE", "100000"},
                      {"ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE", "0"},
                      {"ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE", "0"}});
        moved = logicalDrive(source, 0,
                             {{"ATTR_NAME_DRIVE_NUMBER", "0"},
                              {"ATTR_NAME_RAID", "ATTR_VALUE_RAID_1"},
                              {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
                              {"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA"},
                              {"ATTR_NAME_DATA_OFFSET", "0"},
                              {"ATTR_NAME_BLOCK_SIZE", "512"},
                              {"ATTR_NAME_STRIPE_SIZE", "128"},
                              {"ATTR_NAME_USEABLE_BLOCKS", "1000"},
                              {"ATTR_NAME_TOTAL_BLOCKS", "2000"},
                              {"ATTR_NAME_BLOCKS_PER_DRIVE", "1000"}});
        source->AddLogicalDriveNumber(0);
        target = SchemaTest::attach(
            controller->getDevicePtr(),
            SchemaTest::make<Schema::Array>(1, LogicalDriveMap(4), SchemaTest::mapOf(16, {2, 3}), PhysicalDriveMap(16),
                                            PhysicalDriveMap(16), PhysicalDriveMap(16), PhysicalDriveMap(16),
                                            Common::list<Schema::Array::LogicalDriveDetails>(),
                                            Schema::Array::DEDICATED_SPARES, false));
        set(*target, {{"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_DATA"},
                      {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
                      {"ATTR_NAME_FREE_BLOCKS", "2000"},
                      {"ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE", "100000"},
                      {"ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE", "0"},
                      {"ATTR_NAME_ALIGNMENT_SIZE", "1048576"},
                      {"ATTR_NAME_UNIQUE_ID", "ARRAY-B"}});
        for (unsigned short n = 0; n < 4; ++n)
            member(n, "ATTR_VALUE_DRIVE_TYPE_DATA");
        member(4, "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED");
        member(5, "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED");
        member(6, "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED", "ATTR_VALUE_INTERFACE_SATA");
    }
    void member(unsigned short n, const char* type, const char* interface = "ATTR_VALUE_INTERFACE_SAS",
                const char* blocks = "101000")
    {
        ControllerRig::drive(n, {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"},
                                 {"ATTR_NAME_UNIQUE_ID", "PD-" + std::to_string(n)},
                                 {"ATTR_NAME_DEVICE_NUMBER", std::to_string(n)},
                                 {"ATTR_NAME_INTERFACE", interface},
                                 {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
                                 {"ATTR_NAME_DRIVE_TYPE", type},
                                 {"ATTR_NAME_TOTAL_BLOCKS", blocks},
                                 {"ATTR_NAME_RIS_BLOCKS", "1000"}});
    }
    // The move types offered, then each type's targets, as lines.
    std::vector<std::string> offered()
    {
        std::vector<std::string> lines;
        const auto root = Operations::WriteMoveLogicalDrive().getCapabilityPtr(moved->getDevicePtr());
        for (const std::string& line : ConfigTest::capabilityLines(*root))
            lines.push_back(line);
        for (auto types = root->beginChild(); types != root->endChild(); ++types)
            for (auto type = (*types)->beginChild(); type != (*types)->endChild(); ++type)
                for (const std::string& line : ConfigTest::capabilityLines(**type))
                    lines.push_back(line);
        return lines;
    }
    std::string reason()
    {
        return ConfigTest::reasonOf(Operations::WriteMoveLogicalDrive().pFilter()->applyImpl(moved->getDevicePtr()));
    }
    // Performed as a framework client does, through the logical drive.
    Core::OperationReturn move(const Attributes& arguments)
    {
        return ConfigTest::performOn<Operations::WriteMoveLogicalDrive>(*moved, arguments);
    }

    Common::shared_ptr<Schema::Array> source;
    Common::shared_ptr<Schema::Array> target;
    Common::shared_ptr<Schema::LogicalDrive> moved;
};

TEST(MoveLogicalDrive, OffersTheArraysThatFitAndTheInterfacesWithEnoughDrives)
{
    {
        MoveRig rig;
        EXPECT_EQ(rig.offered(), (std::vector<std::string>{
                                     "ATTR_NAME_MOVE_TYPE: ATTR_VALUE_MOVE_TYPE_EXISTING_ARRAY(d) ATTR_VALUE_MOVE_TYPE_NEW_ARRAY",
                                     "ATTR_NAME_UNIQUE_ID: ARRAY-B(d)",
                                     "ATTR_NAME_INTERFACE: ATTR_VALUE_INTERFACE_SAS(d)"}));
        EXPECT_EQ(rig.reason(), "");
    }
    {
        // One block too few in B, and one SATA drive for a two-drive
        // array: no target.
        MoveRig rig;
        rig.set(*rig.target, {{"ATTR_NAME_FREE_BLOCKS", "1999"}});
        for (const char* id : {"PD-4", "PD-5"})
            rig.set(*Schema::devicesDown(rig.controller->getDevicePtr(), {{"ATTR_NAME_UNIQUE_ID", id}}).front(),
                    {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS"}});
        EXPECT_TRUE(rig.offered().empty());
        EXPECT_EQ(rig.reason(), "ATTR_VALUE_UNAVAILABLE_REASON_VALID_TARGET_ARRAY_NOT_AVAILABLE");
    }
    {
        MoveRig rig;
        rig.says({{"ATTR_NAME_MOVE_LUN_SUPPORTED", "ATTR_VALUE_MOVE_LUN_SUPPORTED_FALSE"}});
        EXPECT_EQ(rig.reason(), "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED");
    }
}

// The filter stops its search at the first target; it must pass exactly
// where the capability offers one, whichever kind of target remains.
TEST(MoveLogicalDrive, TheFilterPassesWhereverTheCapabilityOffersATarget)
{
    struct Case {
        const char* name;
        const char* freeInB;
        std::vector<const char*> erasing;
    };
    const Case cases[] = {
        {"both targets", "2000", {}},
        {"the existing array only", "2000", {"PD-4", "PD-5"}},
        {"a new array only", "1999", {}},
        {"a new array over the last two drives only", "1999", {"PD-4"}},
        {"no target", "1999", {"PD-4", "PD-5"}},
    };
    for (const Case& c : cases) {
        MoveRig rig;
        // A SAS drive beside 4 and 5, so that a new array still has two
        // drives when one of them is erasing.
        rig.member(7, "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED");
        rig.set(*rig.target, {{"ATTR_NAME_FREE_BLOCKS", c.freeInB}});
        for (const char* id : c.erasing)
            rig.set(*Schema::devicesDown(rig.controller->getDevicePtr(), {{"ATTR_NAME_UNIQUE_ID", id}}).front(),
                    {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS"}});
        const bool offered = !rig.offered().empty();
        EXPECT_EQ(rig.reason(), offered ? "" : "ATTR_VALUE_UNAVAILABLE_REASON_VALID_TARGET_ARRAY_NOT_AVAILABLE")
            << c.name;
        EXPECT_EQ(offered, std::string(c.name) != "no target") << c.name;
    }
}

TEST(MoveLogicalDrive, IntoAnExistingArrayWritesTheDriveOverItsDrives)
{
    MoveRig rig;
    const Core::OperationReturn result =
        rig.move({{"ATTR_NAME_UNIQUE_ID", "ARRAY-B"}, {"ATTR_NAME_MOVE_TYPE", "ATTR_VALUE_MOVE_TYPE_EXISTING_ARRAY"}});
    ASSERT_TRUE(result) << result.getValueFor("ATTR_NAME_STATUS");
    const std::vector<uint8_t> record = ConfigTest::soleChangeOfDrive0(rig);
    ASSERT_FALSE(record.empty());
    EXPECT_EQ(record[10], 2);      // two drives
    EXPECT_EQ(record[98], 0x0C);   // drives 2 and 3
    // Array A held only this drive: it is gone, its plan untouched.
    EXPECT_TRUE(rig.source->isDeleted());
}

// Logical drive 1 follows the moved one in array A: A's plan drops drive
// 0 and moves drive 1 to the start, and A stays.
TEST(MoveLogicalDrive, TheSourceClosesTheGapTheDriveLeaves)
{
    MoveRig rig;
    rig.set(*rig.source, {{"ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE", "1"}});
    rig.logicalDrive(rig.source, 1,
                     {{"ATTR_NAME_DRIVE_NUMBER", "1"},
                      {"ATTR_NAME_RAID", "ATTR_VALUE_RAID_1"},
                      {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
                      {"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA"},
                      {"ATTR_NAME_DATA_OFFSET", "2048"},
                      {"ATTR_NAME_BLOCK_SIZE", "512"},
                      {"ATTR_NAME_STRIPE_SIZE", "128"},
                      {"ATTR_NAME_USEABLE_BLOCKS", "1000"},
                      {"ATTR_NAME_TOTAL_BLOCKS", "2000"},
                      {"ATTR_NAME_BLOCKS_PER_DRIVE", "1000"}});
    rig.source->AddLogicalDriveNumber(1);
    const Core::OperationReturn result =
        rig.move({{"ATTR_NAME_UNIQUE_ID", "ARRAY-B"}, {"ATTR_NAME_MOVE_TYPE", "ATTR_VALUE_MOVE_TYPE_EXISTING_ARRAY"}});
    ASSERT_TRUE(result) << result.getValueFor("ATTR_NAME_STATUS");
    const auto change = rig.sent(Change);
    ASSERT_EQ(change.size(), 2u);
    EXPECT_EQ(change[0].driveIndex, 0u);
    EXPECT_EQ(change[1].driveIndex, 1u);
    EXPECT_EQ(change[1].dataOut[98], 0x03);   // still on drives 0 and 1
    EXPECT_FALSE(rig.source->isDeleted());
}

TEST(MoveLogicalDrive, ArgumentsItCannotTakeSendNothing)
{
    struct Case {
        Attributes arguments;
        const char* status;
        const char* reason;
    };
    const char* New = "ATTR_VALUE_MOVE_TYPE_NEW_ARRAY";
    const Case cases[] = {
        {{}, "ATTR_VALUE_STATUS_ARGUMENT_MISSING", ""},
        {{{"ATTR_NAME_UNIQUE_ID", "NOWHERE"}, {"ATTR_NAME_MOVE_TYPE", "ATTR_VALUE_MOVE_TYPE_EXISTING_ARRAY"}},
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID", ""},
        {{{"ATTR_NAME_UNIQUE_ID", "PD-4"}, {"ATTR_NAME_UNIQUE_ID", "NOWHERE"}, {"ATTR_NAME_MOVE_TYPE", New}},
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID", ""},
        {{{"ATTR_NAME_UNIQUE_ID", "PD-4"}, {"ATTR_NAME_UNIQUE_ID", "PD-6"}, {"ATTR_NAME_MOVE_TYPE", New}},
         "ATTR_VALUE_STATUS_FAILURE", "ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_DRIVE_TYPE"},
        // An array is no drive of the new array.
        {{{"ATTR_NAME_UNIQUE_ID", "ARRAY-B"}, {"ATTR_NAME_MOVE_TYPE", New}}, "ATTR_VALUE_STATUS_ARGUMENT_INVALID", ""},
        // A drive without a number is passed over, leaving none.
        {{{"ATTR_NAME_UNIQUE_ID", "PD-10"}, {"ATTR_NAME_MOVE_TYPE", New}}, "ATTR_VALUE_STATUS_FAILURE",
         "ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_NUMBER_OF_DISKS"},
    };
    for (const Case& c : cases) {
        MoveRig rig;
        rig.member(10, "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED");
        Schema::devicesDown(rig.controller->getDevicePtr(), {{"ATTR_NAME_UNIQUE_ID", "PD-10"}})
            .front()
            ->Clear("ATTR_NAME_DEVICE_NUMBER");
        const Core::OperationReturn result = rig.move(c.arguments);
        EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), c.status) << c.arguments.size();
        EXPECT_EQ(result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON"), c.reason);
        EXPECT_TRUE(rig.bmic->requests().empty());
        EXPECT_FALSE(rig.source->isDeleted());
    }
    {
        // An SSD cache array, which the capability does not offer: the
        // drive is not rewritten onto it.
        MoveRig rig;
        rig.set(*rig.target, {{"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_CACHE"}});
        const Core::OperationReturn result =
            rig.move({{"ATTR_NAME_UNIQUE_ID", "ARRAY-B"}, {"ATTR_NAME_MOVE_TYPE", "ATTR_VALUE_MOVE_TYPE_EXISTING_ARRAY"}});
        EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_ARGUMENT_INVALID");
        EXPECT_TRUE(rig.bmic->requests().empty());
        EXPECT_FALSE(rig.source->isDeleted());
    }
    {
        // A target not at rest.
        MoveRig rig;
        rig.set(*rig.target, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_TRANSFORMING"}});
        const Core::OperationReturn result =
            rig.move({{"ATTR_NAME_UNIQUE_ID", "ARRAY-B"}, {"ATTR_NAME_MOVE_TYPE", "ATTR_VALUE_MOVE_TYPE_EXISTING_ARRAY"}});
        EXPECT_EQ(result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON"),
                  "ATTR_VALUE_OPERATION_FAILURE_REASON_ARRAY_STATUS_NOT_OK");
        EXPECT_TRUE(rig.bmic->requests().empty());
    }
}

// Stands in for the array read of discovery on the new array: an array
// at rest with room on its drives.
class NewArrayRead : public Schema::VisitorArray, public Core::DeviceOperation {
public:
    explicit NewArrayRead(std::string status = "ATTR_VALUE_STATUS_OK")
        : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_EVERY_PASS), m_status(std::move(status))
    {
    }
    using Core::DeviceOperation::visit;
    Core::OperationReturn visit(Schema::Array& array) override
    {
        ConfigTest::ControllerRig::set(array, {{"ATTR_NAME_STATUS", m_status},
                                               {"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_DATA"},
                                               {"ATTR_NAME_FREE_BLOCKS", "200000"},
                                               {"ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE", "100000"},
                                               {"ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE", "0"},
                                               {"ATTR_NAME_ALIGNMENT_SIZE", "1048576"},
                                               {"ATTR_NAME_UNIQUE_ID", "ARRAY-NEW"}});
        return Core::OperationReturn();
    }
    std::string nameImpl() const override { return "OPERATION_READ_ARRAY_INFO"; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_READ; }

private:
    std::string m_status;
};

// The drives named for a new array, as the capability offers them and the
// move takes them: unassigned drives are taken, and marked data drives
// once the array is built; a data drive or spare of another array (which
// the move would break), a drive whose reserved blocks exceed its total
// (its size would wrap to a huge one) and a drive numbered beyond the
// drive map are neither offered nor taken: refused before anything is
// sent, no array built and the tree left as it was.
TEST(MoveLogicalDrive, DrivesNamedForANewArray)
{
    using ConfigTest::NamedDrive;
    const char* Invalid = ConfigTest::ArgumentInvalid;
    const NamedDrive cases[] = {
        {"PD-5", true, "ATTR_VALUE_STATUS_SUCCESS", ""},   // unassigned
        {"PD-2", false, Invalid, ""},                      // data drive of array B
        {"PD-8", false, Invalid, ""},                      // spare of another array
        {"PD-9", false, "ATTR_VALUE_STATUS_FAILURE", "ATTR_VALUE_OPERATION_FAILURE_REASON_DRIVE_SIZE_TOO_SMALL"},
        {"PD-200", false, Invalid, ""},                    // beyond the 128-drive map
    };
    for (const NamedDrive& c : cases) {
        SCOPED_TRACE(c.drive);
        MoveRig rig;
        rig.member(8, "ATTR_VALUE_DRIVE_TYPE_SPARE");
        rig.member(9, "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED", "ATTR_VALUE_INTERFACE_SAS", "999");   // 1,000 reserved
        rig.member(200, "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED");
        EXPECT_EQ(ConfigTest::offersValue(ConfigTest::capabilityLinesBelow(
                                              *Operations::WriteMoveLogicalDrive().getCapabilityPtr(rig.moved->getDevicePtr())),
                                          c.drive),
                  c.offered);
        const ConfigTest::Attributes before = ConfigTest::driveTypes(*rig.controller);
        const std::size_t arrays =
            Schema::devicesDown(rig.controller->getDevicePtr(), {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY"}}).size();

        Core::OperationList& enabled = DeviceOperationRegistry<Schema::Array>::sm_operations;
        const Core::OperationList saved = enabled;
        enabled.push_back(Common::shared_ptr<Core::DeviceOperation>(new NewArrayRead()));
        const Core::OperationReturn result = rig.move(
            {{"ATTR_NAME_UNIQUE_ID", "PD-4"}, {"ATTR_NAME_UNIQUE_ID", c.drive}, {"ATTR_NAME_MOVE_TYPE", "ATTR_VALUE_MOVE_TYPE_NEW_ARRAY"}});
        enabled = saved;
        ConfigTest::expectOutcome(result, c);
        if (!result) {
            EXPECT_TRUE(rig.bmic->requests().empty());
            EXPECT_EQ(ConfigTest::driveTypes(*rig.controller), before);
            EXPECT_EQ(Schema::devicesDown(rig.controller->getDevicePtr(), {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY"}}).size(),
                      arrays);
            EXPECT_FALSE(rig.source->isDeleted());
            continue;
        }
        // The drive written over drives 4 and 5 of the new array 2, which
        // are its data drives now; array A, its only drive gone, is deleted.
        const std::vector<uint8_t> record = ConfigTest::soleChangeOfDrive0(rig);
        ASSERT_FALSE(record.empty());
        EXPECT_EQ(record[10], 2);
        EXPECT_EQ(record[98], 0x30);
        const auto made = Schema::devicesDown(rig.controller->getDevicePtr(), {{"ATTR_NAME_UNIQUE_ID", "ARRAY-NEW"}});
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made.front()->getValueFor("ATTR_NAME_ARRAY_NUMBER"), "2");
        for (const char* id : {"PD-4", "PD-5"})
            EXPECT_EQ(Schema::devicesDown(rig.controller->getDevicePtr(), {{"ATTR_NAME_UNIQUE_ID", id}})
                          .front()
                          ->getValueFor("ATTR_NAME_DRIVE_TYPE"),
                      "ATTR_VALUE_DRIVE_TYPE_DATA");
        EXPECT_TRUE(rig.source->isDeleted());
    }
}

// A move onto new drives refused once the new array joined the tree: the
// new array's read says it is not at rest, or the controller refuses the
// change. The controller took nothing: the new array is out of the tree
// again (a re-enumeration would carry a bare array over) and drives 4 and
// 5 are unassigned as before.
TEST(MoveLogicalDrive, ANewArrayNothingWasSavedOnLeavesTheTreeAsItWas)
{
    const struct {
        const char* name;
        const char* status; // of the new array's read
        bool refused;       // the controller refuses the change
        const char* reason;
    } cases[] = {
        {"not at rest", "ATTR_VALUE_STATUS_TRANSFORMING", false, "ATTR_VALUE_OPERATION_FAILURE_REASON_ARRAY_STATUS_NOT_OK"},
        {"the change refused", "ATTR_VALUE_STATUS_OK", true, ""},
    };
    Core::OperationList& enabled = DeviceOperationRegistry<Schema::Array>::sm_operations;
    const Core::OperationList saved = enabled;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MoveRig rig;
        if (c.refused)
            rig.refuses(Change);
        const std::vector<std::string> before = ConfigTest::treeLines(*rig.controller);
        enabled = saved;
        enabled.push_back(Common::shared_ptr<Core::DeviceOperation>(new NewArrayRead(c.status)));
        const Core::OperationReturn result = rig.move(
            {{"ATTR_NAME_UNIQUE_ID", "PD-4"}, {"ATTR_NAME_UNIQUE_ID", "PD-5"}, {"ATTR_NAME_MOVE_TYPE", "ATTR_VALUE_MOVE_TYPE_NEW_ARRAY"}});
        enabled = saved;
        EXPECT_FALSE(result);
        EXPECT_EQ(result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON"), c.reason);
        EXPECT_EQ(rig.sent(Change).size(), c.refused ? 1u : 0u);
        EXPECT_EQ(ConfigTest::treeLines(*rig.controller), before);
        EXPECT_FALSE(rig.source->isDeleted());
    }
}

} // namespace
