// One array with a RAID 0 logical drive for each chosen drive: the drives
// its capability offers by interface, and on the simulated controller a run
// without drives, a failed array creation as the operation's failure and a
// drive not offered refused before any array is made.
#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/OperationRegistry.h"
#include "operations/config/arrays/transformations/ArrayDriveArguments.h"
#include "operations/config/arrays/creation/WriteCreateArray.h"
#include "operations/config/arrays/creation/WriteCreateArrayAndR0.h"
#include "schema/search/DevicesDown.h"
#include "tests/support/rigs/ConfigRig.h"
#include "tests/operations/config/DataDriveRig.h"
#include "operations/info/policy/PolicyCapability.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ConfigTest::Attributes;

// The name under which the substitute creation below presents itself on the arrays.
constexpr const char* CreateLogicalDrive = "OPERATION_WRITE_CREATE_LOGICAL_DRIVE";

// Stands in for the logical-drive creation on the new arrays: records the
// array it ran on and the arguments its defaults gave, and answers
// success.
class LogicalDriveCreation : public Schema::VisitorArray, public Core::DeviceOperation, public Core::CapabilityPublisher {
public:
    LogicalDriveCreation() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}
    using Core::DeviceOperation::visit;
    // Declaring this overload alone would hide the other visit functions inherited from
    // DeviceOperation; the using declaration above keeps them visible.
    Core::OperationReturn visit(Schema::Array& array) override
    {
        // One entry for each run, in order, as array number and RAID level, for example
        // "0:ATTR_VALUE_RAID_0".
        made.push_back(array.getValueFor("ATTR_NAME_ARRAY_NUMBER") + ":" + getArgValue("ATTR_NAME_RAID"));
        return Core::OperationReturn();
    }
    // Publishes RAID 0 as the one value of a closed class, so that a caller filling in arguments
    // from the defaults has a level to pass to visit.
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device>) override
    {
        Common::shared_ptr<Core::Capability> root(new Core::Capability());
        auto levels = Operations::PolicyCapability::closedStringClass("ATTR_NAME_RAID");
        levels->Subscribe(Operations::ArrayDriveArguments::instance("ATTR_VALUE_RAID_0", true));
        root->Subscribe(levels);
        return root;
    }
    std::string nameImpl() const override { return CreateLogicalDrive; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }

    // Static, so that a test can read the record although the operation object has been handed
    // over to the registry. It is shared by all rigs and therefore has to be emptied for each.
    static std::vector<std::string> made;
};
std::vector<std::string> LogicalDriveCreation::made;

// Unassigned SAS drives 4 to 6 ("PD-4" ...) on a controller that offers the
// array creation, and arrays that offer the stand-in creation.
struct Raid0Rig : ConfigTest::ControllerRig {
    // Both registry lists are copied before the body replaces them. The drives are placed before
    // the operations are enabled, since array creation is unavailable on a controller without
    // unassigned drives.
    Raid0Rig()
        : savedControllers(DeviceOperationRegistry<Schema::ArrayController>::sm_operations),
          savedArrays(DeviceOperationRegistry<Schema::Array>::sm_operations)
    {
        // The limit has to be given: array creation refuses even a single drive when the
        // controller states none.
        says({{"ATTR_NAME_MAX_DRIVES_PER_ARRAY", "16"}, {"ATTR_NAME_UNIQUE_ID", "CONTROLLER-1"}});
        for (unsigned short n : {4, 5, 6})
            drive(n, {{"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED"},
                      {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
                      {"ATTR_NAME_UNIQUE_ID", "PD-" + std::to_string(n)},
                      {"ATTR_NAME_INTERFACE", ConfigTest::SasInterface},
                      {"ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT",
                       "ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_NONE"}});
        enable<Schema::ArrayController>(new Operations::WriteCreateArray());
        enable<Schema::Array>(new LogicalDriveCreation());
        controller->RefreshOperations();
        // Entries left by an earlier rig would otherwise be counted in this test.
        LogicalDriveCreation::made.clear();
    }
    // Puts back both static lists, so that later tests in the process do not meet the operations
    // enabled here.
    ~Raid0Rig()
    {
        DeviceOperationRegistry<Schema::ArrayController>::sm_operations = savedControllers;
        DeviceOperationRegistry<Schema::Array>::sm_operations = savedArrays;
    }
    // `operation` alone is enabled on the type.
    template <class Type>
    void enable(Core::DeviceOperation* operation)
    {
        Core::OperationList only;
        // The shared pointer takes ownership, so the operation passed in must come from new and
        // must not be deleted by the caller.
        only.push_back(Common::shared_ptr<Core::DeviceOperation>(operation));
        DeviceOperationRegistry<Type>::sm_operations = only;
        // Lets the controller that already exists take up the changed list; a test may call enable
        // again later to swap an operation.
        controller->RefreshOperations();
    }
    // Visits the controller directly with a fresh operation, so arguments do not pile up between
    // calls and the operation's own filter is not asked.
    Core::OperationReturn create(const Attributes& arguments)
    {
        Operations::WriteCreateArrayAndR0 operation;
        ConfigTest::setArguments(operation, arguments);
        return operation.visit(*controller);
    }
    // The numbers of the arrays below the controller, as text in the order found; empty when none
    // has been made.
    std::vector<std::string> arrays() const
    {
        std::vector<std::string> found;
        for (const auto& array :
             Schema::devicesDown(controller->getDevicePtr(), {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY"}}))
            found.push_back(array->getValueFor("ATTR_NAME_ARRAY_NUMBER"));
        return found;
    }

    Core::OperationList savedControllers, savedArrays;
};

} // namespace

TEST(CreateArrayAndRaid0, CapabilityOffersUnassignedDrivesByInterface)
{
    struct Case {
        const char* what;
        // Each array needs one logical drive, so the units the controller has, less the logical
        // drives already there, bound how many drives can be chosen.
        unsigned short logicalUnits;
        unsigned logicalDrives;
        std::vector<std::pair<const char*, const char*>> drives; // interface, status
        std::vector<std::string> lines;
    };
    const char* Ok = "ATTR_VALUE_STATUS_OK";
    // In the mixed case 64 - 3 = 61 units are left, and both interfaces show 3, the usable drives
    // of the two together. With 4 units and 1 used the bound is 3; with 2 of 2 used it becomes 0,
    // yet the drive is still listed. The drives being erased are left out.
    const Case cases[] = {
        {"no unassigned drive", 64, 0, {}, {}},
        {"SATA and a SAS SSD", 64, 3,
         {{"ATTR_VALUE_INTERFACE_SATA", Ok}, {"ATTR_VALUE_INTERFACE_SATA", Ok}, {"ATTR_VALUE_INTERFACE_SAS_SSD", Ok}},
         {"ATTR_NAME_INTERFACE: ATTR_VALUE_INTERFACE_SAS_SSD(d) ATTR_VALUE_INTERFACE_SATA",
          "ATTR_VALUE_INTERFACE_SAS_SSD/ATTR_NAME_UNIQUE_ID [1..3]: PD-2",
          "ATTR_VALUE_INTERFACE_SATA/ATTR_NAME_UNIQUE_ID [1..3]: PD-0 PD-1"}},
        {"two being erased, three logical units left", 4, 1,
         {{"ATTR_VALUE_INTERFACE_SAS", Ok}, {"ATTR_VALUE_INTERFACE_SAS", "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS"},
          {"ATTR_VALUE_INTERFACE_SAS", Ok}, {"ATTR_VALUE_INTERFACE_SAS", "ATTR_VALUE_STATUS_QUEUED_FOR_ERASE"},
          {"ATTR_VALUE_INTERFACE_SAS", Ok}},
         {"ATTR_NAME_INTERFACE: ATTR_VALUE_INTERFACE_SAS(d)", "ATTR_VALUE_INTERFACE_SAS/ATTR_NAME_UNIQUE_ID [1..3]: PD-0 PD-2 PD-4"}},
        {"every logical unit used", 2, 2, {{"ATTR_VALUE_INTERFACE_SAS", Ok}},
         {"ATTR_NAME_INTERFACE: ATTR_VALUE_INTERFACE_SAS(d)", "ATTR_VALUE_INTERFACE_SAS/ATTR_NAME_UNIQUE_ID [1..0]: PD-0"}},
        {"predictive failure with spare rebuild off", 64, 0,
         {{"ATTR_VALUE_INTERFACE_SAS", "ATTR_VALUE_STATUS_PREDICTIVE_FAILURE"}},
         {"ATTR_NAME_INTERFACE: ATTR_VALUE_INTERFACE_SAS(d)", "ATTR_VALUE_INTERFACE_SAS/ATTR_NAME_UNIQUE_ID [1..1]: PD-0"}},
        {"an interface of none of the seven", 64, 0, {{"ATTR_VALUE_INTERFACE_NVME", Ok}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ConfigTest::ControllerRig rig(128, c.logicalUnits);
        // The position in the case's list becomes the drive number and the id, so the second entry
        // is "PD-1".
        for (unsigned short n = 0; n < c.drives.size(); ++n)
            rig.drive(n, {{"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED"},
                          {"ATTR_NAME_INTERFACE", c.drives[n].first},
                          {"ATTR_NAME_STATUS", c.drives[n].second},
                          {"ATTR_NAME_UNIQUE_ID", "PD-" + std::to_string(n)}});
        // An array with no data drives, there only to hold the logical drives that use up logical
        // units.
        auto holder = rig.array(100, PhysicalDriveMap(16));
        for (unsigned short n = 0; n < c.logicalDrives; ++n)
            rig.logicalDrive(holder, n, {});
        EXPECT_EQ(ConfigTest::capabilityTree(Operations::WriteCreateArrayAndR0().getCapabilityPtr(rig.controller->getDevicePtr())),
                  c.lines);
    }
    // With predictive spare rebuild on, a drive predicted to fail is not offered.
    ConfigTest::ControllerRig rig;
    rig.says({{"ATTR_NAME_PREDICTIVE_SPARE_REBUILD", "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED"}});
    rig.drive(0, {{"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED"},
                  {"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS"},
                  {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_PREDICTIVE_FAILURE"}});
    EXPECT_TRUE(ConfigTest::capabilityTree(Operations::WriteCreateArrayAndR0().getCapabilityPtr(rig.controller->getDevicePtr())).empty());
}

// The run with its real logical-drive creation, and a refused logical
// drive, are shown on the mixed machine (FrameworkRaid0ArraysTest).
TEST(CreateArrayAndRaid0, NoDriveMakesNothing)
{
    Raid0Rig none;
    // An empty choice is a success that reports 0 arrays, not an argument error.
    const Core::OperationReturn empty = none.create({});
    EXPECT_TRUE(empty);
    EXPECT_EQ(empty.getValueFor("ATTR_NAME_ARRAYS_CREATED_COUNT"), "0");
    EXPECT_TRUE(none.arrays().empty());
    EXPECT_TRUE(LogicalDriveCreation::made.empty());
}

TEST(CreateArrayAndRaid0, FailuresStopTheRunAndAreTheResult)
{
    {
        // The second array creation fails :
        // one array counted, no logical drive made.
        Raid0Rig rig;
        // Array creation that really works except on its second run. A third run would work again,
        // so finding only array "0" afterwards shows that the run stopped at the failure and did
        // not go on with PD-6.
        struct Taker : Operations::WriteCreateArray {
            Core::OperationReturn visit(Schema::ArrayController& controller) override
            {
                if (++runs == 2)
                    return Core::OperationReturn("ATTR_VALUE_STATUS_FAILURE");
                return Operations::WriteCreateArray::visit(controller);
            }
            // The count lives in the object, so the case depends on the one registered operation
            // being performed for each drive.
            int runs = 0;
        };
        // Replaces the array creation that the rig's constructor had enabled.
        rig.enable<Schema::ArrayController>(new Taker());
        const Core::OperationReturn result = rig.create(
            {{"ATTR_NAME_UNIQUE_ID", "PD-4"}, {"ATTR_NAME_UNIQUE_ID", "PD-5"}, {"ATTR_NAME_UNIQUE_ID", "PD-6"}});
        EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_FAILURE");
        // The array made before the failure is counted and stays in the tree; it is not taken
        // back.
        EXPECT_EQ(result.getValueFor("ATTR_NAME_ARRAYS_CREATED_COUNT"), "1");
        EXPECT_EQ(rig.arrays(), (std::vector<std::string>{"0"}));
        // The first array succeeded and still has no logical drive, so the logical drives are not
        // made between one array and the next.
        EXPECT_TRUE(LogicalDriveCreation::made.empty());
    }
    {
        // A drive not offered (a data drive) is refused before any array
        // is made.
        Raid0Rig rig;
        rig.drive(7, {{"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_DATA"}, {"ATTR_NAME_UNIQUE_ID", "PD-7"},
                      {"ATTR_NAME_INTERFACE", ConfigTest::SasInterface}});
        // The good drive comes first. That no array exists afterwards shows that all the drives
        // named are checked before the first creation.
        const Core::OperationReturn result =
            rig.create({{"ATTR_NAME_UNIQUE_ID", "PD-4"}, {"ATTR_NAME_UNIQUE_ID", "PD-7"}});
        EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_ARGUMENT_INVALID");
        EXPECT_EQ(result.getValueFor("ATTR_NAME_ARRAYS_CREATED_COUNT"), "0");
        EXPECT_TRUE(rig.arrays().empty());
    }
}
