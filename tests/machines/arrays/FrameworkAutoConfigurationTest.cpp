// The composite configuration of a framework-family controller on
// simulated machines, performed by name as a framework client performs it
// (no program command configures storage this way): unassigned drives made
// into arrays group by group with the level's drive counts and spares, an
// array's free space filled with logical drives of the level asked for,
// and a whole controller configured in one call. Every step re-reads the
// controller, which shows each new array and logical drive.
#include "RaidModel/Implementation/Qor/system/QorSystem.h"
#include "core/capabilities/Capability.h"
#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/Device.h"
#include "core/filters/Filter.h"
#include "fsaapi/handles/FsaHandleTable.h"
#include "operations/config/composite/FilterConfigureUnassignedPhysicalDrive.h"
#include "schema/logical/Array.h"
#include "schema/search/ControllerFinders.h"
#include "schema/search/DevicesDown.h"
#include "schema/drives/PhysicalDrive.h"
#include "tests/machines/BackEndDiscovery.h"
#include "tests/machines/FrameworkPerform.h"
#include "simulator/kernel/SimKernel.h"
#include "simulator/machines/assembly/SimulatedMachine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace M = Sim::Machines;

namespace ConfigTest {
std::string reasonOf(const Core::FilterReturn& result)
{
    return result ? std::string() : result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON");
}
} // namespace ConfigTest
using DevicePtr = Common::shared_ptr<Core::Device>;

constexpr const char* Unassigned = "OPERATION_WRITE_CONFIGURE_UNASSIGNED_PHYSICAL_DRIVE";
constexpr const char* UnusedSpace = "OPERATION_WRITE_CONFIGURE_UNUSED_SPACE";
constexpr const char* AutoConfigure = "OPERATION_WRITE_AUTO_CONFIGURE_STORAGE";
constexpr uint64_t GiB = 2097152;

M::DriveSpec sasDrive(unsigned number, uint64_t blocks)
{
    M::DriveSpec d;
    d.interface = M::DriveInterface::Sas;
    char serial[21];
    std::snprintf(serial, sizeof serial, "AUTO%04XZ", number);
    d.serial = serial;
    d.vendor = "SIMDISK";
    d.product = "SAS 600G 12G";
    d.firmware = "S101";
    d.worldWideName = 0x5000C0DE00A00000ull | number;
    d.blocks = blocks;
    return d;
}

// A framework-family controller whose drives (SAS, of the sizes given in
// GiB) are all unassigned, in one cage.
M::MachineSpec unassignedMachine(const std::vector<uint64_t>& sizes)
{
    M::ControllerSpec c;
    c.family = M::ControllerFamily::Framework;
    c.model = "Stellix A1";
    c.serial = "PSIMAUTO01";
    c.cacheModule = true;
    c.battery = true;
    M::EnclosureSpec cage;
    cage.bayCount = static_cast<uint8_t>(sizes.size() < 24 ? 24 : sizes.size());
    cage.expanderAddress = 0x500C0DE0000E0A01ull;
    for (unsigned n = 0; n < sizes.size(); ++n) {
        c.drives.push_back(sasDrive(n, sizes[n] * GiB));
        cage.drives.push_back(static_cast<uint16_t>(n));
    }
    c.enclosures = {cage};
    M::MachineSpec m;
    m.name = "auto";
    m.summary = "one framework-family controller with unassigned drives";
    m.controllers = {c};
    return m;
}

// The same with one array over drives 0 and 1 holding one RAID 1 logical
// drive of 100 GiB, the rest of its drives free.
M::MachineSpec machineWithFreeSpace()
{
    M::MachineSpec m = unassignedMachine({300, 300});
    M::ArraySpec a;
    a.drives = {0, 1};
    M::LogicalDriveSpec ld;
    ld.number = 0;
    ld.raidLevel = 1;
    ld.members = {0, 1};
    ld.memberBlocks = 100 * GiB;
    ld.name = "Logical Drive 1";
    a.logicalDrives = {ld};
    m.controllers.front().arrays = {a};
    return m;
}

// The RAID levels a capability class offers, the default marked "(d)".
std::string levelsOf(const Common::shared_ptr<Core::Capability>& root)
{
    std::string text;
    for (auto c = root->beginChild(); c != root->endChild(); ++c) {
        if ((*c)->getValueFor("ATTR_NAME_ATTRIBUTE_NAME") != "ATTR_NAME_RAID")
            continue;
        for (auto i = (*c)->beginChild(); i != (*c)->endChild(); ++i)
            text += " " + (*i)->getValueFor("ATTR_NAME_RAID") +
                    ((*i)->hasAttributeAndIs("ATTR_NAME_DEFAULT_VALUE", "ATTR_VALUE_DEFAULT_VALUE_TRUE") ? "(d)" : "");
    }
    return text;
}

Common::shared_ptr<Core::Capability> capabilityOf(const DevicePtr& device, const char* name)
{
    const auto operation = device->getOperation(name);
    auto* publisher = dynamic_cast<Core::CapabilityPublisher*>(operation.get());
    return publisher != nullptr ? publisher->getCapabilityPtr(device)
                                : Common::shared_ptr<Core::Capability>(new Core::Capability());
}

// The RAID level of each logical drive below `device`, in tree order.
std::vector<std::string> logicalDriveLevels(const DevicePtr& device)
{
    std::vector<std::string> levels;
    for (const DevicePtr& drive : logicalDriveFinder(device))
        levels.push_back(drive->getValueFor("ATTR_NAME_RAID"));
    return levels;
}

class FrameworkAutoConfiguration : public testing::Test {
protected:
    void SetUp() override { UtilFreeHandleResources(); }
    void TearDown() override
    {
        system.reset();
        UtilFreeHandleResources();
        machine = M::BuiltMachine();
        sim.reset();
    }

    // The controller of a fresh discovery of `spec`, the composite
    // operations enabled.
    DevicePtr controllerOf(const M::MachineSpec& spec)
    {
        // A case's machine replaces the one before, in a fresh root.
        system.reset();
        UtilFreeHandleResources();
        machine = M::BuiltMachine();
        sim.reset();
        sim = std::make_unique<Sim::Environment>();
        machine = M::buildMachine(spec, sim->kernel());
        QorSystem::RegisterOperations();
        Core::Device::RegisterOperation("ATTR_VALUE_TYPE_ARRAY_CONTROLLER", Unassigned);
        Core::Device::RegisterOperation("ATTR_VALUE_TYPE_ARRAY_CONTROLLER", AutoConfigure);
        Core::Device::RegisterOperation("ATTR_VALUE_TYPE_ARRAY", UnusedSpace);
        return MachineRun::discoverFresh(system, {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"}});
    }

    // Each array of the controller as "data drives / spares", drive numbers
    // in order.
    static std::vector<std::string> arrays(const DevicePtr& controller)
    {
        std::vector<std::string> found;
        for (const DevicePtr& device : arrayFinder(controller)) {
            const auto* array = dynamic_cast<const Schema::Array*>(device.get());
            if (array == nullptr)
                continue;
            std::string text;
            for (uint64_t n = 0; n < array->dataDriveList().size(); ++n)
                if (array->dataDriveList().isSet(n))
                    text += std::to_string(n) + " ";
            text += "/";
            for (uint64_t n = 0; n < array->spareDriveList().size(); ++n)
                if (array->spareDriveList().isSet(n))
                    text += " " + std::to_string(n);
            found.push_back(text);
        }
        return found;
    }

    std::unique_ptr<Sim::Environment> sim;
    M::BuiltMachine machine;
    std::unique_ptr<QorSystem> system;
};

// Each array's drives follow the exchange sort of the drives by size,
// largest first, which also exchanges drives of equal size: seven alike
// drives are taken from the last, so the first array mirrors drives 5 and
// 4 with drive 6 as its spare, the second shares that spare.
TEST_F(FrameworkAutoConfiguration, UnassignedDrivesBecomeArraysGroupByGroup)
{
    struct Case {
        const char* what;
        std::vector<uint64_t> sizes; // GiB, drives 0 up
        const char* raid;
        const char* spare; // nullptr: no spare argument
        std::vector<std::string> arrays;
    };
    const std::vector<uint64_t> seven(7, 300), twenty(20, 300), six(6, 300);
    const Case cases[] = {
        {"RAID 1 with a spare on seven drives", seven, "ATTR_VALUE_RAID_1", "ATTR_VALUE_ASSIGN_SPARE_TRUE",
         {"4 5 / 6", "2 3 / 6", "0 1 /"}},
        {"RAID 1 without the spare argument", seven, "ATTR_VALUE_RAID_1", nullptr,
         {"5 6 /", "3 4 /", "1 2 /", "0 /"}},
        {"RAID 5 on twenty drives", twenty, "ATTR_VALUE_RAID_5", "ATTR_VALUE_ASSIGN_SPARE_FALSE",
         {"5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 /", "0 1 2 3 4 /"}},
        {"RAID 1E on six drives", six, "ATTR_VALUE_RAID_1E", nullptr, {"1 2 3 4 5 /", "0 /"}},
        {"RAID 0 never takes a spare", {300, 300, 300}, "ATTR_VALUE_RAID_0", "ATTR_VALUE_ASSIGN_SPARE_TRUE",
         {"0 1 2 /"}},
        {"the larger drives first", {300, 300, 300, 300, 300, 600, 600}, "ATTR_VALUE_RAID_1", nullptr,
         {"5 6 /", "3 4 /", "1 2 /", "0 /"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DevicePtr controller = controllerOf(unassignedMachine(c.sizes));
        ASSERT_TRUE(controller);
        ASSERT_TRUE(controller->hasOperation(Unassigned))
            << ConfigTest::reasonOf(FilterConfigureUnassignedPhysicalDrive().applyImpl(controller));
        std::vector<std::pair<const char*, const char*>> arguments = {{"ATTR_NAME_RAID", c.raid}};
        if (c.spare != nullptr)
            arguments.push_back({"ATTR_NAME_ASSIGN_SPARE", c.spare});
        const Core::OperationReturn result = MachineRun::performByName(controller, Unassigned, arguments);
        EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_SUCCESS")
            << result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON");
        EXPECT_EQ(arrays(controller), c.arrays);
        // No unassigned drive is left, so no array creation is offered.
        EXPECT_FALSE(controller->hasOperation(Unassigned));
    }
}

// The free space of an array is filled with logical drives of the level
// asked for; the creation's default level stands in for a level it does
// not offer, and for none.
TEST_F(FrameworkAutoConfiguration, FreeSpaceIsFilledInTheLevelAskedFor)
{
    struct Case {
        const char* what;
        const char* raid; // nullptr: no argument
        bool useDefault;
    };
    const Case cases[] = {
        {"a level offered that is not the default", "ATTR_VALUE_RAID_0", false},
        {"no level", nullptr, true},
        {"a level not offered", "ATTR_VALUE_RAID_6", true},
        {"any level", "Any", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DevicePtr controller = controllerOf(machineWithFreeSpace());
        ASSERT_TRUE(controller);
        const DevicePtr array = arrayFinder(controller).front();
        ASSERT_TRUE(array->hasOperation(UnusedSpace));
        // The levels offered are the logical-drive creation's.
        const std::string offered = levelsOf(capabilityOf(array, UnusedSpace));
        EXPECT_EQ(offered, levelsOf(capabilityOf(array, "OPERATION_WRITE_CREATE_LOGICAL_DRIVE")));
        ASSERT_NE(offered.find("ATTR_VALUE_RAID_0"), std::string::npos) << offered;
        const std::size_t marked = offered.find("(d)");
        ASSERT_NE(marked, std::string::npos) << offered;
        const std::string defaultLevel = offered.substr(offered.rfind(' ', marked) + 1, marked - offered.rfind(' ', marked) - 1);
        ASSERT_NE(defaultLevel, "ATTR_VALUE_RAID_0");

        std::vector<std::pair<const char*, const char*>> arguments;
        if (c.raid != nullptr)
            arguments.push_back({"ATTR_NAME_RAID", c.raid});
        const Core::OperationReturn result = MachineRun::performByName(array, UnusedSpace, arguments);
        EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_SUCCESS")
            << result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON");
        const std::vector<std::string> levels = logicalDriveLevels(array);
        ASSERT_GE(levels.size(), 2u);
        for (std::size_t i = 1; i < levels.size(); ++i)
            EXPECT_EQ(levels[i], c.useDefault ? defaultLevel : std::string(c.raid)) << i;
        // The space is used up.
        EXPECT_FALSE(array->hasOperation(UnusedSpace));
    }
}

// A controller with unassigned drives and no array: the drives become an
// array, whose space is then filled with logical drives of the level.
TEST_F(FrameworkAutoConfiguration, AControllerIsConfiguredInOneCall)
{
    const DevicePtr controller = controllerOf(unassignedMachine({300, 300, 300, 300}));
    ASSERT_TRUE(controller);
    ASSERT_TRUE(controller->hasOperation(AutoConfigure));
    // The capability is the unassigned drives' while they can make arrays.
    EXPECT_EQ(levelsOf(capabilityOf(controller, AutoConfigure)), levelsOf(capabilityOf(controller, Unassigned)));
    const Core::OperationReturn result =
        MachineRun::performByName(controller, AutoConfigure, {{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_5"}});
    EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_SUCCESS")
        << result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON");
    EXPECT_EQ(arrays(controller), (std::vector<std::string>{"0 1 2 3 /"}));
    const std::vector<std::string> levels = logicalDriveLevels(controller);
    ASSERT_FALSE(levels.empty());
    for (const std::string& level : levels)
        EXPECT_EQ(level, "ATTR_VALUE_RAID_5");
    // Nothing is left to configure: the unassigned drives' reason.
    EXPECT_FALSE(controller->hasOperation(AutoConfigure));

    // A fresh discovery finds the logical drives on the controller.
    const DevicePtr again = MachineRun::discoverFresh(system, {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"}});
    ASSERT_TRUE(again);
    EXPECT_EQ(logicalDriveLevels(again), levels);
}

} // namespace
