// Moving a logical drive into a new array on the framework-family
// controller of the "mixed" machine, whose identify answer says it moves
// logical drives: a framework client enables the move by name, finds it on
// logical drive 0 (a RAID 1 over drives 0 and 1, array 0's only drive) of
// the tree a discovery built and moves it onto the unassigned SATA drives
// 6 and 7. The controller is sent the drive's configuration over them, the
// next discovery finds it there, and a move naming a data drive of
// another array is refused with nothing sent.
#include "RaidModel/Implementation/Qor/system/QorSystem.h"
#include "core/devicemodel/Device.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/logical/Array.h"
#include "schema/search/DevicesDown.h"
#include "transport/records/bmic/controller/IdentifyControllerLayout.h"
#include "schema/logical/LogicalDrive.h"
#include "tests/machines/BackEndDiscovery.h"
#include "tests/machines/FrameworkPerform.h"
#include "tests/machines/MachineRun.h"
#include "simulator/kernel/SimKernel.h"
#include "simulator/machines/assembly/SimulatedMachine.h"
#include "fsaapi/handles/FsaHandleTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using DevicePtr = Common::shared_ptr<Core::Device>;

constexpr const char* Move = "OPERATION_WRITE_MOVE_LOGICAL_DRIVE";
constexpr uint8_t IdentifyOpcode = 0x11, ChangeConfiguration = 0x54;

class FrameworkMoveLogicalDrive : public MachineRun::MixedMachineTest {
protected:
    void SetUp() override
    {
        MachineRun::MixedMachineTest::SetUp();
        QorSystem::RegisterOperations();
        saved = DeviceOperationRegistry<Schema::LogicalDrive>::sm_operations;
        Core::Device::RegisterOperation("ATTR_VALUE_TYPE_LOGICAL_DRIVE", Move);
        Sim::BmicController& firmware = *machine.frameworkControllers.at(0);
        std::vector<uint8_t> identify = firmware.blockOf(IdentifyOpcode);
        identify.at(StructureLayouts::IdentifyControllerLayout::featureByte(4)) |= 0x04; // moves logical drives
        firmware.setBlock(IdentifyOpcode, identify);
    }
    void TearDown() override
    {
        system.reset();
        DeviceOperationRegistry<Schema::LogicalDrive>::sm_operations = saved;
        MachineRun::MixedMachineTest::TearDown();
    }
    DevicePtr discoverLogicalDrive0()
    {
        return MachineRun::discoverFresh(system, {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_LOGICAL_DRIVE"},
                                                  {"ATTR_NAME_DRIVE_NUMBER", "0"}});
    }
    // The unique id of the controller's physical drive `number`.
    std::string driveId(const char* number) const
    {
        const Core::DeviceList found = Schema::devicesDown(
            system->getRootDevice(), {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"}, {"ATTR_NAME_DEVICE_NUMBER", number}});
        return found.empty() ? std::string() : found.front()->getValueFor("ATTR_NAME_UNIQUE_ID");
    }
    static std::string unavailable(const DevicePtr& device, const char* name)
    {
        const Common::shared_ptr<Core::AttributeSource> reason = device->getUnavailableOperationReason(name);
        return reason ? reason->getValueFor("ATTR_NAME_UNAVAILABLE_REASON") : std::string("(offered)");
    }
    // The move of `drive` into a new array over the drives of these ids.
    static Core::OperationReturn moveOnto(const DevicePtr& drive, const std::string& first, const std::string& second)
    {
        return MachineRun::performByName(drive, Move,
                                         {{"ATTR_NAME_UNIQUE_ID", first.c_str()},
                                          {"ATTR_NAME_UNIQUE_ID", second.c_str()},
                                          {"ATTR_NAME_MOVE_TYPE", "ATTR_VALUE_MOVE_TYPE_NEW_ARRAY"}});
    }
    std::vector<Sim::BmicController::Request> changes() const
    {
        std::vector<Sim::BmicController::Request> found;
        for (const auto& request : machine.frameworkControllers.at(0)->requests())
            if (request.opcode == ChangeConfiguration)
                found.push_back(request);
        return found;
    }

    std::unique_ptr<QorSystem> system;
    Core::OperationList saved;
};

TEST_F(FrameworkMoveLogicalDrive, OntoTwoUnassignedDrivesOfANewArray)
{
    DevicePtr drive = discoverLogicalDrive0();
    ASSERT_TRUE(drive);
    ASSERT_TRUE(drive->hasOperation(Move)) << unavailable(drive, Move);
    const std::string six = driveId("6"), seven = driveId("7");
    ASSERT_FALSE(six.empty());
    machine.frameworkControllers.at(0)->clearRequests();
    const Core::OperationReturn result = moveOnto(drive, six, seven);
    ASSERT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"))
        << result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON");
    const auto written = changes();
    ASSERT_EQ(1u, written.size());
    EXPECT_EQ(0u, written[0].driveIndex);
    ASSERT_GT(written[0].dataOut.size(), 98u);
    EXPECT_EQ(0xC0, written[0].dataOut[98]); // drives 6 and 7

    drive = discoverLogicalDrive0();
    ASSERT_TRUE(drive);
    const Core::DeviceList arrays = Schema::devicesDown(system->getRootDevice(), {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY"}});
    bool onSixAndSeven = false;
    for (const DevicePtr& array : arrays) {
        const auto* a = dynamic_cast<const Schema::Array*>(array.get());
        if (a != nullptr && a->dataDriveList().isSet(6) && a->dataDriveList().isSet(7) &&
            !Schema::devicesDown(array, {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_LOGICAL_DRIVE"}, {"ATTR_NAME_DRIVE_NUMBER", "0"}})
                 .empty())
            onSixAndSeven = true;
    }
    EXPECT_TRUE(onSixAndSeven);
}

TEST_F(FrameworkMoveLogicalDrive, ADataDriveOfAnotherArrayIsRefused)
{
    const DevicePtr drive = discoverLogicalDrive0();
    ASSERT_TRUE(drive);
    const std::string six = driveId("6"), two = driveId("2");
    ASSERT_FALSE(two.empty());
    machine.frameworkControllers.at(0)->clearRequests();
    const Core::OperationReturn result = moveOnto(drive, six, two);
    EXPECT_EQ("ATTR_VALUE_STATUS_ARGUMENT_INVALID", result.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ("ATTR_NAME_UNIQUE_ID", result.getValueFor("ATTR_NAME_ARGUMENT_NAME"));
    EXPECT_TRUE(changes().empty());
    for (const char* number : {"6", "2"}) {
        const Core::DeviceList found = Schema::devicesDown(
            system->getRootDevice(), {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"}, {"ATTR_NAME_DEVICE_NUMBER", number}});
        ASSERT_EQ(1u, found.size());
        EXPECT_EQ(std::string(number) == "6" ? "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED" : "ATTR_VALUE_DRIVE_TYPE_DATA",
                  found.front()->getValueFor("ATTR_NAME_DRIVE_TYPE"));
    }
}

} // namespace
