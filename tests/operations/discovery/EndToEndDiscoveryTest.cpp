// A whole machine discovered from the root through the real adapter
// discovery: a controller on the cciss driver found in sysfs, its arrays,
// logical drives and physical drives, a bare array carried over and a box
// whose drives live under their cage.
#include "core/devicemodel/ModRoot.h"
#include "schema/logical/Array.h"
#include "schema/logical/LogicalDrive.h"
#include "schema/drives/PhysicalDrive.h"
#include "tests/operations/discovery/ArrayFixture.h"
#include "tests/support/rigs/DiscoveryModule.h"
#include "simulator/bmic/BmicControlNode.h"
#include "simulator/kernel/FakeSysfs.h"

#include <gtest/gtest.h>

namespace {

using namespace DiscoveryTest;
namespace Op = Sim::BmicOpcode;

std::vector<unsigned> driveNumbers(const Common::shared_ptr<Core::Device>& parent)
{
    std::vector<unsigned> numbers;
    for (const auto& device : DiscoveryMachine::children(parent, PhysicalDriveType))
        numbers.push_back(dynamic_cast<Schema::PhysicalDrive&>(*device).physicalDriveNumber());
    return numbers;
}

std::vector<std::string> logicalDriveNumbers(const Common::shared_ptr<Core::Device>& array)
{
    std::vector<std::string> numbers;
    for (const auto& device : DiscoveryMachine::children(array, LogicalDriveType))
        numbers.push_back(device->getValueFor("ATTR_NAME_DRIVE_NUMBER"));
    return numbers;
}

class EndToEndDiscovery : public ::testing::Test {
protected:
    EndToEndDiscovery()
    {
        Sim::Kernel& k = machine.sim.kernel();
        const std::string function = Sim::addPciFunction(k, {});
        k.addDirectory(function + "/disk0/block:cciss!c0d0");
        auto model = std::make_shared<Sim::StorageModel>();
        controller->serialNumber = "PSER0001";
        model->attachLun(Sim::Address8{}, controller);
        k.addNode("/dev/cciss/c0d0", std::make_shared<Sim::BmicControlNode>(model));

        Sim::BmicControllerProfile profile;
        profile.drivesPresent = {0, 1, 2, 3, 4, 5, 6, 7};
        profile.enclosureCount = 1;
        Sim::BmicBoxProfile box;
        box.drives = {6, 7};
        box.bayCount = 4;
        box.port = "1E";
        profile.boxes = {box};
        profile.logicalDrives = {logicalDrive(0, {0, 1}), logicalDrive(1, {0, 1}), logicalDrive(2, {2, 3}, {4})};
        profile.applyTo(*controller);
    }
    DiscoveryMachine machine;
    std::shared_ptr<Sim::BmicController> controller = std::make_shared<Sim::BmicController>();
};

TEST_F(EndToEndDiscovery, TheRootBuildsTheControllersTreeWithTheCommandsItSends)
{
    machine.reenumerate();
    const auto controllers = machine.all(ControllerType);
    ASSERT_EQ(1u, controllers.size());
    const Common::shared_ptr<Core::Device> found = controllers[0];
    EXPECT_EQ("ATTR_VALUE_CONTROLLER_NAME_STELLIX_A1", found->getValueFor("ATTR_NAME_CONTROLLER_NAME"));
    EXPECT_EQ("3.2.4", found->getValueFor("ATTR_NAME_DRIVER_VERSION"));
    EXPECT_EQ("1.00", found->getValueFor("ATTR_NAME_FIRMWARE_VERSION"));

    // A bare array placed by hand is carried over by the next pass.
    PhysicalDriveMap bareDrives(uint64_t(16)), none(uint64_t(16));
    bareDrives.set(5);
    found->receive(Common::shared_ptr<Core::Device>(new Schema::Array(
        9, LogicalDriveMap(uint64_t(4)), bareDrives, none, none, none, none, {}, Schema::Array::DEDICATED_SPARES, false)));
    controller->clearRequests();
    const Core::Device::ResultList results = machine.reenumerate();
    EXPECT_EQ(nullptr, firstFailure(results));

    const auto arrays = DiscoveryMachine::children(found, ArrayType);
    ASSERT_EQ(3u, arrays.size());
    EXPECT_EQ((std::vector<std::string>{"0", "1"}), logicalDriveNumbers(arrays[0]));
    EXPECT_EQ((std::vector<std::string>{"2"}), logicalDriveNumbers(arrays[1]));
    EXPECT_TRUE(logicalDriveNumbers(arrays[2]).empty());
    EXPECT_EQ("2", arrays[2]->getValueFor("ATTR_NAME_ARRAY_NUMBER"));

    EXPECT_EQ((std::vector<unsigned>{0, 1, 2, 3, 4, 5}), driveNumbers(found));
    const auto enclosures = DiscoveryMachine::children(found, "ATTR_VALUE_TYPE_STORAGE_ENCLOSURE");
    ASSERT_EQ(1u, enclosures.size());
    const auto cages = DiscoveryMachine::children(enclosures[0], "ATTR_VALUE_TYPE_DRIVE_CAGE");
    ASSERT_EQ(1u, cages.size());
    EXPECT_EQ((std::vector<unsigned>{6, 7}), driveNumbers(cages[0]));
    const auto drives = DiscoveryMachine::children(found, PhysicalDriveType);
    EXPECT_EQ("ATTR_VALUE_DRIVE_TYPE_SPARE", drives[4]->getValueFor("ATTR_NAME_DRIVE_TYPE"));
    EXPECT_EQ(Schema::PhysicalDrive::BARE_ARRAY_DATA_DRIVE,
              dynamic_cast<Schema::PhysicalDrive&>(*drives[5]).driveType());

    // Identify for the controller, port discovery's identify and subsystem
    // information (no ports answered: it stops there), then array
    // discovery's scan, then the enclosures' box. Every later discovery of
    // the run takes the answers these had: array and enclosure discovery
    // the port discovery's identify; the physical and tape drives, on the
    // controller and on the cage, the identify, the logical-drive scan and
    // the enclosure discovery's bus answer; the cage its box's answer.
    const std::vector<uint8_t> scan = {Op::SenseLogicalDriveConfiguration, Op::SenseLogicalDriveStatus,
                                       Op::SenseLogicalDriveConfiguration, Op::SenseLogicalDriveStatus,
                                       Op::SenseLogicalDriveConfiguration, Op::SenseLogicalDriveStatus};
    std::vector<uint8_t> expected = {Op::IdentifyController, Op::IdentifyController, Op::SenseSubsystemInformation};
    expected.insert(expected.end(), scan.begin(), scan.end());
    expected.push_back(Op::SenseBusParameters);
    std::vector<uint8_t> sent;
    for (const auto& request : controller->requests())
        sent.push_back(request.opcode);
    EXPECT_EQ(expected, sent);
}

} // namespace
