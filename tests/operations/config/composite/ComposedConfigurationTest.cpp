// The composite configuration operations on a hand-built tree: the levels
// and defaults the unassigned-drive configuration offers for the drives a
// controller has, the unused-space filter's refusals, and the order in
// which the auto-configuration performs its two steps (with stand-ins for
// them), with the level and the spare choice passed on, and a failing
// second array.
#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/OperationRegistry.h"
#include "operations/config/composite/FilterConfigureUnusedSpace.h"
#include "operations/config/composite/WriteAutoConfigureStorage.h"
#include "operations/config/composite/WriteConfigureUnassignedPhysicalDrive.h"
#include "operations/config/composite/WriteConfigureUnusedSpace.h"
#include "operations/config/arrays/creation/WriteCreateArray.h"
#include "schema/search/ControllerFinders.h"
#include "schema/search/DevicesDown.h"
#include "transport/records/bmic/controller/IdentifyControllerLayout.h"
#include "tests/support/rigs/ConfigRig.h"
#include "tests/operations/config/DataDriveRig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ConfigTest::Attributes;

constexpr const char* Raid0 = "ATTR_VALUE_RAID_0";

// Unassigned SAS drives of the given total blocks on a controller that
// supports dual parity or not and allows RAID 5 and 6 or not.
struct UnassignedRig : ConfigTest::ControllerRig {
    // Each entry of blocks becomes one drive, numbered by its position and named PD-0, PD-1 and so
    // on, which lets a later test find a drive again by its id. The two flags only change what the
    // controller reports, not the drives.
    UnassignedRig(const std::vector<const char*>& blocks, bool dualParity, bool raid56)
    {
        for (unsigned short n = 0; n < blocks.size(); ++n)
            drive(n, {{"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED"},
                      {"ATTR_NAME_INTERFACE", ConfigTest::SasInterface},
                      {"ATTR_NAME_TOTAL_BLOCKS", blocks[n]},
                      {"ATTR_NAME_UNIQUE_ID", "PD-" + std::to_string(n)}});
        if (dualParity)
            says({{"ATTR_NAME_IS_QVG_SUPPORTED", "ATTR_VALUE_IS_QVG_SUPPORTED_TRUE"}});
        // The sense is inverted: a reply is built only to withhold RAID 5 and 6. With raid56 true
        // the controller keeps the support it has from the base rig.
        if (!raid56) {
            // The offset comes from the layout table by field name, so the test holds no fixed
            // position. The reply is flags + 4 bytes long, just enough to cover four bytes from
            // that offset, and the lowest bit of the first one is set.
            const std::size_t flags = StructureLayouts::IdentifyControllerLayout::at("dwYetMoreControllerFlags");
            controller->InitializeSupport(SchemaTest::replyWith<_IDENTIFY_CONTROLLER>(flags + 4, {{flags, 1}}));
        }
    }
};

// The printed tree has one line for the levels, with (d) after the default, and one further line
// for each level that can also give up a drive as a spare. In these cases the default is the last
// level listed.
TEST(ConfigureUnassignedDrives, TheLevelsTheLargestAlikeGroupCanHold)
{
    const char* Spare = "/ATTR_NAME_ASSIGN_SPARE: ATTR_VALUE_ASSIGN_SPARE_TRUE(d) ATTR_VALUE_ASSIGN_SPARE_FALSE";
    // Builds the expected line for a level that offers the spare choice. A level with no such line
    // offers no choice, which is how the cases below show that the drives do not suffice for level
    // and spare together.
    const auto spareUnder = [Spare](const char* level) { return std::string(level) + Spare; };
    struct Case {
        const char* what;
        std::vector<const char*> blocks;
        bool dualParity, raid56;
        std::vector<std::string> lines;
    };
    // Shared by three cases, so that only the controller's flags can account for their different
    // levels.
    const std::vector<const char*> four(4, "1000");
    // The spare lines follow from the drive count. Four drives hold RAID 1 with a spare (2 + 1)
    // and RAID 5 with a spare (3 + 1), but RAID 10 and RAID 6 already use all four. In the mixed
    // case the five drives of 300 blocks form the largest group, so RAID 10 gains a spare line (4
    // + 1), which a group of four would not have.
    const Case cases[] = {
        {"no unassigned drive", {}, true, true, {"ATTR_NAME_RAID:"}},
        {"one drive", {"1000"}, true, true, {"ATTR_NAME_RAID: ATTR_VALUE_RAID_0(d)"}},
        {"four alike, RAID 5 and 6 with dual parity", four, true, true,
         {"ATTR_NAME_RAID: ATTR_VALUE_RAID_0 ATTR_VALUE_RAID_1 ATTR_VALUE_RAID_10 ATTR_VALUE_RAID_5 ATTR_VALUE_RAID_6(d)",
          spareUnder("ATTR_VALUE_RAID_1"), spareUnder("ATTR_VALUE_RAID_5")}},
        {"four alike, RAID 5 and 6 without dual parity", four, false, true,
         {"ATTR_NAME_RAID: ATTR_VALUE_RAID_0 ATTR_VALUE_RAID_1 ATTR_VALUE_RAID_10 ATTR_VALUE_RAID_5(d)",
          spareUnder("ATTR_VALUE_RAID_1"), spareUnder("ATTR_VALUE_RAID_5")}},
        {"four alike, no RAID 5 or 6", four, true, false,
         {"ATTR_NAME_RAID: ATTR_VALUE_RAID_0 ATTR_VALUE_RAID_1 ATTR_VALUE_RAID_10(d)", spareUnder("ATTR_VALUE_RAID_1")}},
        {"three alike, no RAID 5 or 6", {"1000", "1000", "1000"}, false, false,
         {"ATTR_NAME_RAID: ATTR_VALUE_RAID_0 ATTR_VALUE_RAID_1(d)", spareUnder("ATTR_VALUE_RAID_1")}},
        {"two sizes: five small and two large count five", {"300", "300", "600", "300", "600", "300", "300"}, false,
         true,
         {"ATTR_NAME_RAID: ATTR_VALUE_RAID_0 ATTR_VALUE_RAID_1 ATTR_VALUE_RAID_10 ATTR_VALUE_RAID_5(d)",
          spareUnder("ATTR_VALUE_RAID_1"), spareUnder("ATTR_VALUE_RAID_10"), spareUnder("ATTR_VALUE_RAID_5")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new rig for each case keeps the drives of one case out of the count of the next.
        UnassignedRig rig(c.blocks, c.dualParity, c.raid56);
        // Only the capability is read, from an operation made on the spot. Nothing is configured
        // and the registry plays no part.
        EXPECT_EQ(ConfigTest::capabilityTree(
                      Operations::WriteConfigureUnassignedPhysicalDrive().getCapabilityPtr(rig.controller->getDevicePtr())),
                  c.lines);
    }
}

TEST(ConfigureUnusedSpace, FilterRefusesOtherArraysAndAControllerWithoutAny)
{
    ConfigTest::ControllerRig rig;
    // The filter is applied to the controller itself before any array is added, so the refusal is
    // about missing space and not about an array's type.
    EXPECT_EQ(ConfigTest::reasonOf(FilterConfigureUnusedSpace().applyImpl(rig.controller->getDevicePtr())),
              "ATTR_VALUE_UNAVAILABLE_REASON_SPACE_FOR_CREATION_NOT_AVAILABLE");
    const auto filter = Operations::WriteConfigureUnusedSpace().pFilter();
    auto cache = rig.array(0, PhysicalDriveMap(16));
    // Cache and backup arrays are refused with the same reason. What tells the two refusals apart
    // is the comment: absent for the cache array, present for the backup array, so both checks
    // below are needed.
    rig.set(*cache, {{"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_CACHE"}});
    const Core::FilterReturn cached = filter->applyImpl(cache->getDevicePtr());
    EXPECT_EQ(ConfigTest::reasonOf(cached), "ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE");
    EXPECT_FALSE(cached.hasAttribute("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"));
    auto other = rig.array(1, PhysicalDriveMap(16));
    rig.set(*other, {{"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP"}});
    const Core::FilterReturn backup = filter->applyImpl(other->getDevicePtr());
    EXPECT_EQ(ConfigTest::reasonOf(backup), "ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE");
    EXPECT_EQ(backup.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"),
              "This array is not a data array - ATTR_NAME_ARRAY_TYPE != ATTR_VALUE_ARRAY_TYPE_DATA");
    // A capability without a creation to read is empty.
    EXPECT_EQ(ConfigTest::capabilityTree(Operations::WriteConfigureUnusedSpace().getCapabilityPtr(other->getDevicePtr())),
              std::vector<std::string>());
}

// Stand-ins of the two steps: each records where it ran and with which
// arguments, and the unused-space step fails on the array told.
std::vector<std::string> performed;
// Compared as text with the array's number: "1" makes array 1 fail. AutoRig clears it on
// construction, so a test has to set it after building the rig.
std::string failingArray;

// Carries the operation name of the real step, so a lookup by that name in the replaced registry
// yields this class. It changes no device and only leaves a record.
class StandInUnassigned : public Schema::VisitorArrayController, public Core::DeviceOperation {
public:
    StandInUnassigned() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}
    using Core::DeviceOperation::visit;
    // The using-declaration above is needed because this override would otherwise hide the other
    // visit overloads of DeviceOperation.
    Core::OperationReturn visit(Schema::ArrayController&) override
    {
        // The arguments are recorded as received. The case without a spare argument still expects
        // ATTR_VALUE_ASSIGN_SPARE_FALSE here, so the auto-configuration has to fill in that value
        // itself.
        performed.push_back("unassigned " + getArgValue("ATTR_NAME_RAID") + " " + getArgValue("ATTR_NAME_ASSIGN_SPARE"));
        return Core::OperationReturn();
    }
    std::string nameImpl() const override { return "OPERATION_WRITE_CONFIGURE_UNASSIGNED_PHYSICAL_DRIVE"; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
};

// Runs once for each array visited, so the records show both which arrays were reached and in
// which order.
class StandInUnusedSpace : public Schema::VisitorArray, public Core::DeviceOperation {
public:
    StandInUnusedSpace() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}
    using Core::DeviceOperation::visit;
    Core::OperationReturn visit(Schema::Array& array) override
    {
        const std::string number = array.getValueFor("ATTR_NAME_ARRAY_NUMBER");
        // The record is made before the status is chosen, so an array that fails still appears in
        // the list. Only the level is recorded, not the spare choice.
        performed.push_back("array " + number + " " + getArgValue("ATTR_NAME_RAID"));
        return Core::OperationReturn(number == failingArray ? "ATTR_VALUE_STATUS_FAILURE" : "ATTR_VALUE_STATUS_SUCCESS");
    }
    std::string nameImpl() const override { return "OPERATION_WRITE_CONFIGURE_UNUSED_SPACE"; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
};

// Stands in for the array discovery: every re-read of the controller finds
// the rig's arrays again.
std::vector<Common::shared_ptr<Core::Device>> keptDevices;

class StandInArrayDiscovery : public Schema::VisitorArrayController, public Core::DeviceOperation {
public:
    StandInArrayDiscovery() : Core::DeviceOperation(TYPE_MODIFIER_TOP_DOWN) {}
    using Core::DeviceOperation::visit;
    Core::OperationReturn visit(Schema::ArrayController& controller) override
    {
        for (const auto& array : keptDevices)
            controller.receive(array);
        return Core::OperationReturn();
    }
    std::string nameImpl() const override { return "OPERATION_DISCOVER_ARRAYS"; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_DISCOVER; }
};

// A controller with three arrays, the stand-ins alone enabled.
struct AutoRig : ConfigTest::ControllerRig {
    AutoRig()
        : savedControllers(DeviceOperationRegistry<Schema::ArrayController>::sm_operations),
          savedArrays(DeviceOperationRegistry<Schema::Array>::sm_operations)
    {
        says({{"ATTR_NAME_MAX_DRIVES_PER_ARRAY", "16"}});
        keptDevices.clear();
        for (unsigned short n : {0, 1, 2})
            keptDevices.push_back(array(n, PhysicalDriveMap(16))->getDevicePtr());
        // The controller needs two operations at once, so the list is built by hand. The helper
        // only() installs a list of a single operation and would drop the first with the second
        // call.
        Core::OperationList operations;
        operations.push_back(Common::shared_ptr<Core::DeviceOperation>(new StandInArrayDiscovery()));
        operations.push_back(Common::shared_ptr<Core::DeviceOperation>(new StandInUnassigned()));
        DeviceOperationRegistry<Schema::ArrayController>::sm_operations = operations;
        only<Schema::Array>(new StandInUnusedSpace());
        controller->RefreshOperations();
        for (const auto& kept : keptDevices)
            kept->RefreshOperations();
        // Done last, so that records left by an earlier case, or made while the rig was being set
        // up, do not count as steps of this one.
        performed.clear();
        failingArray.clear();
    }
    // Runs before the base rig is destroyed, so the global list gives up its array handles while
    // the controller still exists. The registries then get back the lists copied at construction.
    ~AutoRig()
    {
        keptDevices.clear();
        DeviceOperationRegistry<Schema::ArrayController>::sm_operations = savedControllers;
        DeviceOperationRegistry<Schema::Array>::sm_operations = savedArrays;
    }
    // Takes ownership of the raw pointer, so callers pass a fresh object. It replaces the whole
    // list for the type and restores nothing: the caller needs a rig or a RegistrySaver that does.
    // It is static so that tests without an AutoRig can use it.
    template <class Type>
    static void only(Core::DeviceOperation* operation)
    {
        Core::OperationList list;
        list.push_back(Common::shared_ptr<Core::DeviceOperation>(operation));
        DeviceOperationRegistry<Type>::sm_operations = list;
    }
    // Calls visit directly on the controller, so the auto-configuration itself need not be
    // registered. Only the steps it starts are looked up.
    Core::OperationReturn configure(const Attributes& arguments)
    {
        Operations::WriteAutoConfigureStorage operation;
        ConfigTest::setArguments(operation, arguments);
        return operation.visit(*controller);
    }
    Core::OperationList savedControllers, savedArrays;
};

TEST(AutoConfigureStorage, UnassignedDrivesFirstThenEveryArrayInTreeOrder)
{
    struct Case {
        const char* what;
        Attributes arguments;
        const char* failing;
        const char* status;
        std::vector<std::string> steps;
    };
    // In the last case array 1 fails: its own step is listed, array 2 is missing, and the whole
    // operation reports the failure. An array configured before it, here array 0, stays in the
    // list.
    const Case cases[] = {
        {"the level for both steps, no spare asked", {{"ATTR_NAME_RAID", Raid0}}, "", "ATTR_VALUE_STATUS_SUCCESS",
         {"unassigned ATTR_VALUE_RAID_0 ATTR_VALUE_ASSIGN_SPARE_FALSE", "array 0 ATTR_VALUE_RAID_0",
          "array 1 ATTR_VALUE_RAID_0", "array 2 ATTR_VALUE_RAID_0"}},
        {"the spare choice passed on",
         {{"ATTR_NAME_RAID", Raid0}, {"ATTR_NAME_ASSIGN_SPARE", "ATTR_VALUE_ASSIGN_SPARE_TRUE"}}, "",
         "ATTR_VALUE_STATUS_SUCCESS",
         {"unassigned ATTR_VALUE_RAID_0 ATTR_VALUE_ASSIGN_SPARE_TRUE", "array 0 ATTR_VALUE_RAID_0",
          "array 1 ATTR_VALUE_RAID_0", "array 2 ATTR_VALUE_RAID_0"}},
        {"the second array fails", {{"ATTR_NAME_RAID", Raid0}}, "1", "ATTR_VALUE_STATUS_FAILURE",
         {"unassigned ATTR_VALUE_RAID_0 ATTR_VALUE_ASSIGN_SPARE_FALSE", "array 0 ATTR_VALUE_RAID_0",
          "array 1 ATTR_VALUE_RAID_0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AutoRig rig;
        // Must follow the construction of the rig, which clears this value.
        failingArray = c.failing;
        const Core::OperationReturn result = rig.configure(c.arguments);
        EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), c.status);
        // The whole list is compared, so a missing step, an extra one or a changed order fails the
        // test.
        EXPECT_EQ(performed, c.steps);
    }
}

// Array creation offered without an interface to take drives from: the
// group is empty, the creation is asked with no drive and its refusal ends
// the configuration. And a new array that offers no spare management
// cannot take its spare: a failure, never an empty operation followed.
class StandInCreateArray : public Schema::VisitorArrayController, public Core::DeviceOperation,
                           public Core::CapabilityPublisher {
public:
    StandInCreateArray() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}
    using Core::DeviceOperation::visit;
    Core::OperationReturn visit(Schema::ArrayController&) override
    {
        std::size_t drives = 0;
        // Drives arrive as separate arguments under one name, ATTR_NAME_UNIQUE_ID. They are
        // therefore counted by walking all arguments and looking at the name in each entry.
        for (auto a = beginArgument(); a != endArgument(); ++a)
            drives += a->second.first == "ATTR_NAME_UNIQUE_ID" ? 1 : 0;
        performed.push_back("create with " + std::to_string(drives));
        return Core::OperationReturn("ATTR_VALUE_STATUS_FAILURE");
    }
    std::string nameImpl() const override { return "OPERATION_WRITE_CREATE_ARRAY"; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
};

// Saves and restores the same two lists as AutoRig, for tests that need a different set of
// operations. As the work is done in the destructor, it also happens when a failed ASSERT leaves
// the test early.
struct RegistrySaver {
    RegistrySaver()
        : controllers(DeviceOperationRegistry<Schema::ArrayController>::sm_operations),
          arrays(DeviceOperationRegistry<Schema::Array>::sm_operations)
    {
    }
    ~RegistrySaver()
    {
        DeviceOperationRegistry<Schema::ArrayController>::sm_operations = controllers;
        DeviceOperationRegistry<Schema::Array>::sm_operations = arrays;
    }
    Core::OperationList controllers, arrays;
};

TEST(ConfigureUnassignedDrives, AnEmptyOfferOrAMissingSpareOperationIsAFailure)
{
    {
        RegistrySaver saved;
        ConfigTest::ControllerRig rig;
        AutoRig::only<Schema::ArrayController>(new StandInCreateArray());
        rig.controller->RefreshOperations();
        performed.clear();
        Operations::WriteConfigureUnassignedPhysicalDrive operation;
        ConfigTest::setArguments(operation, {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_1"}});
        const Core::OperationReturn result = operation.visit(*rig.controller);
        EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_FAILURE");
        // Shows that the failure came from the creation itself: it was asked once, with no drive,
        // and nothing followed.
        EXPECT_EQ(performed, (std::vector<std::string>{"create with 0"}));
    }
    RegistrySaver saved;
    // Three drives are exactly what RAID 1 with a spare takes: two for data and one left over.
    UnassignedRig rig({"1000", "1000", "1000"}, false, true);
    // The rig gave its drives only a type, an interface, a size and an id. The real creation used
    // below works on drives that also state a status and their recording support.
    for (unsigned short n = 0; n < 3; ++n)
        for (const auto& device : Schema::devicesDown(rig.controller->getDevicePtr(),
                                                      {{"ATTR_NAME_UNIQUE_ID", ("PD-" + std::to_string(n)).c_str()}}))
            rig.set(*device, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
                              {"ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT",
                               "ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_NONE"}});
    rig.says({{"ATTR_NAME_MAX_DRIVES_PER_ARRAY", "16"}});
    AutoRig::only<Schema::ArrayController>(new Operations::WriteCreateArray());
    // With no operation registered for arrays, the new array cannot offer spare management, which
    // is the condition this half is about.
    DeviceOperationRegistry<Schema::Array>::sm_operations = Core::OperationList();
    rig.controller->RefreshOperations();
    // Without the creation on offer the configuration would fail too, but for another cause, so
    // the test stops here in that case.
    ASSERT_TRUE(rig.controller->hasOperation("OPERATION_WRITE_CREATE_ARRAY"));
    Operations::WriteConfigureUnassignedPhysicalDrive operation;
    ConfigTest::setArguments(operation,
                             {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_1"}, {"ATTR_NAME_ASSIGN_SPARE", "ATTR_VALUE_ASSIGN_SPARE_TRUE"}});
    const Core::OperationReturn result = operation.visit(*rig.controller);
    EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_FAILURE");
    EXPECT_FALSE(result.hasAttribute("ATTR_NAME_OPERATION_FAILURE_REASON"));
    // The array was made; its spare was not attached.
    const auto made = arrayFinder(rig.controller->getDevicePtr());
    // An ASSERT, because the next lines read the first element. They find two data drives and no
    // spare, so the third drive stayed out of the array and the array itself was not undone.
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(dynamic_cast<const Schema::Array&>(*made.front()).spareDriveList().count(), 0u);
    EXPECT_EQ(dynamic_cast<const Schema::Array&>(*made.front()).dataDriveList().count(), 2u);
}

} // namespace
