// Cloning an array of a framework-family controller on a simulated
// machine, performed by name as a framework client performs it: a
// three-drive RAID 5 array with three logical drives is repeated on the
// three unassigned drives, each logical drive with its source's level,
// size, stripe size, sectors and accelerator setting, in the source's
// order; and a logical-drive configuration the controller refuses ends
// the cloning with that failure, the logical drive made before it kept.
#include "RaidModel/Implementation/Qor/system/QorSystem.h"
#include "core/capabilities/Capability.h"
#include "core/capabilities/CapabilityPublisher.h"
#include "core/devicemodel/Device.h"
#include "fsaapi/handles/FsaHandleTable.h"
#include "schema/search/ControllerFinders.h"
#include "schema/search/DevicesDown.h"
#include "tests/machines/BackEndDiscovery.h"
#include "tests/machines/FrameworkPerform.h"
#include "simulator/bmic/BmicController.h"
#include "simulator/kernel/SimKernel.h"
#include "simulator/machines/assembly/SimulatedMachine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace M = Sim::Machines;
using DevicePtr = Common::shared_ptr<Core::Device>;

constexpr const char* Clone = "OPERATION_WRITE_CLONE_ARRAY";
// Counted in 512-byte blocks: 2097152 times 512 bytes is 1 GiB, so the 300 * GiB of a drive comes
// to 629145600 blocks.
constexpr uint64_t GiB = 2097152;
// Both the request log's filter in configured() and the injected refusal key on this opcode, so
// they speak of the same request.
constexpr uint8_t SetLogicalDriveConfiguration = 0x51;

M::DriveSpec sasDrive(unsigned number)
{
    M::DriveSpec d;
    d.interface = M::DriveInterface::Sas;
    char serial[21];
    std::snprintf(serial, sizeof serial, "CLONE%04XZ", number);
    d.serial = serial;
    d.vendor = "SIMDISK";
    d.product = "SAS 300G 12G";
    d.firmware = "S101";
    // The number fills the low bits the base leaves zero, so each drive gets its own name: drive 5
    // ends in C00005.
    d.worldWideName = 0x5000C0DE00C00000ull | number;
    d.blocks = 300 * GiB;
    return d;
}

// Six SAS drives in one cage; drives 0 to 2 form an array of three RAID 5
// logical drives of 20, 30 and 40 GiB a member, drives 3 to 5 unassigned.
M::MachineSpec cloneMachine()
{
    M::ControllerSpec c;
    c.family = M::ControllerFamily::Framework;
    c.model = "Stellix A1";
    c.serial = "PSIMCLONE1";
    c.cacheModule = true;
    c.battery = true;
    M::EnclosureSpec cage;
    cage.bayCount = 24;
    cage.expanderAddress = 0x500C0DE0000E0C01ull;
    for (unsigned n = 0; n < 6; ++n) {
        c.drives.push_back(sasDrive(n));
        // The cage, the array and the logical drives' members all name a drive by its position in
        // c.drives, so the two lists are filled in step.
        cage.drives.push_back(static_cast<uint16_t>(n));
    }
    // The braces copy the cage, so it has to be complete by now; the same holds for the array and
    // the controller below.
    c.enclosures = {cage};
    M::ArraySpec a;
    a.drives = {0, 1, 2};
    const uint64_t sizes[] = {20, 30, 40};
    for (uint16_t n = 0; n < 3; ++n) {
        M::LogicalDriveSpec ld;
        ld.number = n;
        ld.raidLevel = 5;
        ld.members = {0, 1, 2};
        // This is the share of one member, not the usable size: with three members in RAID 5, 20
        // GiB a member gives 40 GiB usable. The three shares add up to 90 GiB of each 300 GiB
        // drive.
        ld.memberBlocks = sizes[n] * GiB;
        ld.name = "Logical Drive " + std::to_string(n + 1);
        a.logicalDrives.push_back(ld);
    }
    c.arrays = {a};
    M::MachineSpec m;
    m.name = "clone";
    m.summary = "one framework-family controller with an array to clone";
    m.controllers = {c};
    return m;
}

// What a clone takes over from each logical drive, one line per drive.
std::vector<std::string> layoutOf(const DevicePtr& array)
{
    // Lines stand in the order the finder returns the drives, so comparing two layouts also
    // compares the order. Number, name and identifier are left out because a clone differs from
    // its source in them.
    std::vector<std::string> lines;
    for (const DevicePtr& drive : logicalDriveFinder(array)) {
        std::string line;
        for (const char* name : {"ATTR_NAME_RAID", "ATTR_NAME_USEABLE_BLOCKS", "ATTR_NAME_STRIPE_SIZE",
                                 "ATTR_NAME_SECTORS", "ATTR_NAME_ARRAY_ACCELERATOR"})
            line += drive->getValueFor(name) + " ";
        lines.push_back(line);
    }
    return lines;
}

// Holds one simulated machine and the device tree discovered from it. A failed assertion in SetUp
// skips the test body but still runs TearDown, which therefore has to cope with fields that were
// never filled.
class FrameworkArrayClone : public testing::Test {
protected:
    void SetUp() override
    {
        UtilFreeHandleResources();
        sim = std::make_unique<Sim::Environment>();
        machine = M::buildMachine(cloneMachine(), sim->kernel());
        QorSystem::RegisterOperations();
        Core::Device::RegisterOperation("ATTR_VALUE_TYPE_ARRAY_CONTROLLER", Clone);
        controller = discover();
        ASSERT_TRUE(controller);
        // Checked before front() is called, which is undefined on an empty list.
        ASSERT_EQ(arrayFinder(controller).size(), 1u);
        source = arrayFinder(controller).front();
        for (const DevicePtr& drive : Schema::devicesDown(controller, {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"},
                                                                       {"ATTR_NAME_DRIVE_TYPE",
                                                                        "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED"}}))
            targets.push_back(drive->getValueFor("ATTR_NAME_UNIQUE_ID"));
        // Drives 3 to 5; the clone needs as many drives as the source array has.
        ASSERT_EQ(targets.size(), 3u);
    }
    void TearDown() override
    {
        // Teardown runs from user to provider: devices, then their system, then the handle table,
        // which closing a handle may still need, then the machine, and last the environment whose
        // kernel the machine was built on.
        controller = DevicePtr();
        source = DevicePtr();
        system.reset();
        UtilFreeHandleResources();
        machine = M::BuiltMachine();
        sim.reset();
    }

    // A later call leaves controller and source pointing at the first discovery's devices, so a
    // test that wants the reread state has to start from the returned device.
    DevicePtr discover() { return MachineRun::discoverFresh(system, {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"}}); }

    Core::OperationReturn cloneOnto(const std::vector<std::string>& drives)
    {
        // Kept in a named string because the arguments hold bare pointers into it; a temporary
        // would be gone before the operation runs. The drive pointers likewise rely on the
        // caller's vector.
        const std::string sourceId = source->getValueFor("ATTR_NAME_UNIQUE_ID");
        std::vector<std::pair<const char*, const char*>> arguments = {{"ATTR_NAME_ARRAY_ID", sourceId.c_str()}};
        for (const std::string& id : drives)
            arguments.push_back({"ATTR_NAME_PHYSICAL_DRIVE_ID", id.c_str()});
        return MachineRun::performByName(controller, Clone, arguments);
    }

    // The configurations the controller was sent, by logical-drive number.
    std::vector<uint16_t> configured() const
    {
        // The log keeps the order of sending and includes refused requests, so this tells what was
        // attempted, not what exists.
        std::vector<uint16_t> numbers;
        for (const auto& request : machine.frameworkControllers.front()->requests())
            if (request.opcode == SetLogicalDriveConfiguration)
                numbers.push_back(request.driveIndex);
        return numbers;
    }

    // Members are destroyed in reverse order, so the environment stays declared ahead of the
    // machine built on its kernel.
    std::unique_ptr<Sim::Environment> sim;
    M::BuiltMachine machine;
    std::unique_ptr<QorSystem> system;
    DevicePtr controller;
    DevicePtr source;
    std::vector<std::string> targets;
};

TEST_F(FrameworkArrayClone, TheArrayAndItsLogicalDrivesAreRepeatedOnTheUnassignedDrives)
{
    ASSERT_TRUE(controller->hasOperation(Clone));
    auto* publisher = dynamic_cast<Core::CapabilityPublisher*>(controller->getOperation(Clone).get());
    ASSERT_NE(publisher, nullptr);
    const Common::shared_ptr<Core::Capability> capability = publisher->getCapabilityPtr(controller);
    // The capability is a tree, walked here by first children: root, array class, source array,
    // drive class, then one entry for each drive. Each level is checked for children before its
    // first one is dereferenced.
    ASSERT_NE(capability->beginChild(), capability->endChild());
    const auto arrays = *capability->beginChild();
    ASSERT_NE(arrays->beginChild(), arrays->endChild());
    const auto listed = *arrays->beginChild();
    EXPECT_EQ(listed->getValueFor("ATTR_NAME_ARRAY_ID"), source->getValueFor("ATTR_NAME_UNIQUE_ID"));
    ASSERT_NE(listed->beginChild(), listed->endChild());
    const auto drives = *listed->beginChild();
    EXPECT_EQ(drives->getValueFor("ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM"), "3");
    std::vector<std::string> offered;
    for (auto i = drives->beginChild(); i != drives->endChild(); ++i)
        offered.push_back((*i)->getValueFor("ATTR_NAME_PHYSICAL_DRIVE_ID"));
    EXPECT_EQ(offered, targets);

    const std::vector<std::string> layout = layoutOf(source);
    // Without this count, two empty layouts would compare equal and the later checks would prove
    // nothing.
    ASSERT_EQ(layout.size(), 3u);
    const Core::OperationReturn result = cloneOnto(targets);
    ASSERT_EQ(result.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_SUCCESS")
        << result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON");
    // Numbers 0 to 2 belong to the source, so its 20, 30 and 40 GiB drives are repeated as 3, 4
    // and 5.
    EXPECT_EQ(configured(), (std::vector<uint16_t>{3, 4, 5}));
    // Searched from the same controller device as before, so this shows that the operation itself
    // brought the tree up to date.
    const auto found = arrayFinder(controller);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(layoutOf(found.back()), layout);
    // No unassigned drive is left to clone onto.
    EXPECT_FALSE(controller->hasOperation(Clone));

    // A fresh discovery reads both arrays back from the controller.
    const DevicePtr again = discover();
    ASSERT_TRUE(again);
    const auto reread = arrayFinder(again);
    ASSERT_EQ(reread.size(), 2u);
    EXPECT_EQ(layoutOf(reread.front()), layout);
    EXPECT_EQ(layoutOf(reread.back()), layout);
}

TEST_F(FrameworkArrayClone, ASecondCreationRefusedEndsTheCloning)
{
    const Sim::BmicController::Fault refused = Sim::checkCondition(5, 0x24, 0);
    // The final 4 limits the fault to logical drive 4, the second clone, so the request for 3
    // still goes through. Forever keeps a repeated attempt from succeeding.
    machine.frameworkControllers.front()->injectFaultFor(SetLogicalDriveConfiguration, refused,
                                                          Sim::BmicController::Forever, 4);
    const std::vector<std::string> layout = layoutOf(source);
    const Core::OperationReturn result = cloneOnto(targets);
    // The creation's own failure is the result.
    EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_FAILURE");
    // The first clone is made, the second refused, the third never tried.
    EXPECT_EQ(configured(), (std::vector<uint16_t>{3, 4}));
    const auto found = arrayFinder(controller);
    ASSERT_EQ(found.size(), 2u);
    // The new array stays with just the copy of the source's first logical drive; nothing is
    // rolled back.
    EXPECT_EQ(layoutOf(found.back()), std::vector<std::string>{layout.front()});
    const DevicePtr again = discover();
    ASSERT_TRUE(again);
    // Three source drives and the one clone, counted over both arrays; undoing the clone would
    // leave 3.
    EXPECT_EQ(logicalDriveFinder(again).size(), 4u);
}

} // namespace
