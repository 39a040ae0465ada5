// The cache flush and disable, the configuration clearing and the
// logical-drive visibility on the mixed machine's framework-family
// controller. Failing a drive through the program brackets the failure
// with the cache disabled and flushed, as the drive's array uses the
// controller's write cache. The other two are not used by the back end: a
// framework client enables them by name, finds them on the devices a
// discovery built and performs them; the controller takes the change and
// the next discovery shows it.
#include "RaidModel/Implementation/Qor/system/QorSystem.h"
#include "core/devicemodel/Device.h"
#include "core/search/DeviceFinder.h"
#include "core/devicemodel/DeviceOperation.h"
#include "fsaapi/handles/FsaHandleTable.h"
#include "schema/logical/Array.h"
#include "schema/controllers/ArrayController.h"
#include "schema/search/ControllerFinders.h"
#include "schema/logical/LogicalDrive.h"
#include "schema/drives/PhysicalDrive.h"
#include "tests/machines/FrameworkPerform.h"
#include "tests/machines/BackEndDiscovery.h"
#include "tests/machines/MachineRun.h"
#include "simulator/kernel/SimKernel.h"
#include "simulator/kernel/SimBytes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using DevicePtr = Common::shared_ptr<Core::Device>;

constexpr uint8_t FlushDisable = 0xC2;
constexpr uint8_t FailDrive = 0xF1;
constexpr uint8_t ClearConfig = 0x6E;
constexpr uint8_t SenseConfig = 0x50;
constexpr uint8_t SetConfig = 0x51;
constexpr const char* Visibility = "OPERATION_WRITE_SET_VOLUME_VISIBILITY";
constexpr const char* ClearBmic = "OPERATION_WRITE_CLEAR_CONTROLLER_CONFIG_BMIC";

class FrameworkControllerSettings : public MachineRun::MixedMachineTest {
protected:
    void TearDown() override
    {
        system.reset();
        if (enabled)
            restoreLists();
        MachineRun::MixedMachineTest::TearDown();
    }

    // The requests of the framework controller, opcodes in `wanted` only.
    std::vector<Sim::BmicController::Request> sent(std::vector<uint8_t> wanted) const
    {
        std::vector<Sim::BmicController::Request> found;
        for (const auto& request : machine.frameworkControllers.at(0)->requests())
            for (uint8_t opcode : wanted)
                if (request.opcode == opcode)
                    found.push_back(request);
        return found;
    }

    // Enables the two operations on their types, as a framework client
    // does, keeping the lists to put back: other tests of this process
    // run with the back end's operations alone.
    void enableByName()
    {
        QorSystem::RegisterOperations();
        saved = {DeviceOperationRegistry<Schema::ArrayController>::sm_operations,
                 DeviceOperationRegistry<Schema::PhysicalDrive>::sm_operations,
                 DeviceOperationRegistry<Schema::Array>::sm_operations,
                 DeviceOperationRegistry<Schema::LogicalDrive>::sm_operations};
        enabled = true;
        Core::Device::RegisterOperation("ATTR_VALUE_TYPE_ARRAY_CONTROLLER", ClearBmic);
        Core::Device::RegisterOperation("ATTR_VALUE_TYPE_PHYSICAL_DRIVE", ClearBmic);
        Core::Device::RegisterOperation("ATTR_VALUE_TYPE_ARRAY", Visibility);
        Core::Device::RegisterOperation("ATTR_VALUE_TYPE_LOGICAL_DRIVE", Visibility);
    }
    void restoreLists()
    {
        DeviceOperationRegistry<Schema::ArrayController>::sm_operations = saved.at(0);
        DeviceOperationRegistry<Schema::PhysicalDrive>::sm_operations = saved.at(1);
        DeviceOperationRegistry<Schema::Array>::sm_operations = saved.at(2);
        DeviceOperationRegistry<Schema::LogicalDrive>::sm_operations = saved.at(3);
    }

    // The framework controller as a fresh discovery by the back end finds
    // it.
    DevicePtr discover()
    {
        return MachineRun::discoverFresh(system, {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"}});
    }
    static DevicePtr below(const DevicePtr& start, const std::vector<std::pair<const char*, std::string>>& attributes)
    {
        if (!start)
            return DevicePtr();
        Core::DeviceFinder finder(start);
        for (const auto& attribute : attributes)
            finder.AddAttribute(Core::Attribute(attribute.first, Core::AttributeValue(attribute.second)));
        return finder.find(Core::DeviceFinder::DOWN);
    }
    static Core::OperationReturn perform(const DevicePtr& device, const char* name,
                                         const std::vector<std::pair<const char*, const char*>>& arguments)
    {
        return MachineRun::performByName(device, name, arguments);
    }

    // The controller reports that it clears configurations: bit 3 of its
    // extra flags, which it then says it fills.
    void offerClearing()
    {
        Sim::BmicController& controller = *machine.frameworkControllers.at(0);
        std::vector<uint8_t> identify = controller.blockOf(0x11);
        ASSERT_GE(identify.size(), 300u);
        identify[184 + 2] |= 0x10;                  // filled up to dwFixedStructureLength
        if ((identify[240] | identify[241] << 8) < 300)
            Sim::putLe16(identify.data(), 240, 300); // dwFixedStructureLength past the flags
        identify[286] |= 0x08;                      // dwExtraControllerFlags bit 3
        controller.setBlock(0x11, identify);
    }

    std::unique_ptr<QorSystem> system;
    std::vector<Core::OperationList> saved;
    bool enabled = false;
};

// Drive 1 holds the RAID 1 of the first array, whose logical drive uses
// the write cache: the cache goes off before the drive is failed and is
// flushed after.
TEST_F(FrameworkControllerSettings, FailingADriveDisablesTheCacheBeforeAndFlushesItAfter)
{
    const MachineRun::Outcome failing =
        MachineRun::runOnBuiltMachine({"SETSTATE", "1", "DEVICE", "0", "1", "DDD", "noprompt"});
    EXPECT_EQ(0, failing.exitCode) << failing.out;
    const auto requests = sent({FlushDisable, FailDrive});
    ASSERT_EQ(3u, requests.size());
    EXPECT_EQ(FlushDisable, requests[0].opcode);
    EXPECT_EQ(FailDrive, requests[1].opcode);
    EXPECT_EQ(FlushDisable, requests[2].opcode);
    std::vector<uint8_t> disable(512, 0);
    disable[0] = 1;
    EXPECT_EQ(disable, requests[0].dataOut);
    EXPECT_EQ(std::vector<uint8_t>(512, 0), requests[2].dataOut);
}

TEST_F(FrameworkControllerSettings, ALogicalDriveIsHiddenAndTheNextDiscoveryShowsIt)
{
    enableByName();
    DevicePtr controller = discover();
    ASSERT_TRUE(controller);
    DevicePtr drive = below(controller, {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_LOGICAL_DRIVE"}, {"ATTR_NAME_DRIVE_NUMBER", "0"}});
    ASSERT_TRUE(drive);
    EXPECT_EQ("ATTR_VALUE_IS_VOLUME_HIDDEN_FALSE", drive->getValueFor("ATTR_NAME_IS_VOLUME_HIDDEN"));
    ASSERT_TRUE(drive->hasOperation(Visibility));

    const Core::OperationReturn hidden = perform(drive, Visibility, {{"ATTR_NAME_VOLUME_VISIBLE", "ATTR_VALUE_VOLUME_VISIBLE_FALSE"}});
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", hidden.getValueFor("ATTR_NAME_STATUS"));
    const auto writes = sent({SetConfig});
    ASSERT_EQ(1u, writes.size());
    EXPECT_EQ(0u, writes[0].driveIndex);
    EXPECT_EQ(0x02, writes[0].dataOut.at(73) & 0x02);

    controller = discover();
    drive = below(controller, {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_LOGICAL_DRIVE"}, {"ATTR_NAME_DRIVE_NUMBER", "0"}});
    ASSERT_TRUE(drive);
    EXPECT_EQ("ATTR_VALUE_IS_VOLUME_HIDDEN_TRUE", drive->getValueFor("ATTR_NAME_IS_VOLUME_HIDDEN"));
    // Its array is all hidden now and is offered the change back.
    const Common::list<DevicePtr> arrays = arrayFinderUp(drive);
    ASSERT_FALSE(arrays.empty());
    const DevicePtr array = *arrays.begin();
    ASSERT_TRUE(array->hasOperation(Visibility));
    machine.frameworkControllers.at(0)->clearRequests();
    EXPECT_TRUE(static_cast<bool>(perform(array, Visibility, {{"ATTR_NAME_VOLUME_VISIBLE", "ATTR_VALUE_VOLUME_VISIBLE_TRUE"}})));
    EXPECT_EQ(2u, sent({SenseConfig, SetConfig}).size());

    drive = below(discover(), {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_LOGICAL_DRIVE"}, {"ATTR_NAME_DRIVE_NUMBER", "0"}});
    ASSERT_TRUE(drive);
    EXPECT_EQ("ATTR_VALUE_IS_VOLUME_HIDDEN_FALSE", drive->getValueFor("ATTR_NAME_IS_VOLUME_HIDDEN"));
}

TEST_F(FrameworkControllerSettings, ClearingTheControllerLeavesNoLogicalDriveAndADriveIsClearedByNumber)
{
    enableByName();
    DevicePtr controller = discover();
    ASSERT_TRUE(controller);
    // Not reported: not offered, and performed anyway nothing is sent.
    EXPECT_FALSE(controller->hasOperation(ClearBmic));
    ASSERT_TRUE(controller->hasUnavailableOperationReason(ClearBmic));
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED",
              controller->getUnavailableOperationReason(ClearBmic)->getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));

    offerClearing();
    controller = discover();
    ASSERT_TRUE(controller);
    ASSERT_TRUE(controller->hasOperation(ClearBmic));
    const DevicePtr drive = below(controller, {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"}, {"ATTR_NAME_DEVICE_NUMBER", "9"}});
    ASSERT_TRUE(drive);
    ASSERT_TRUE(drive->hasOperation(ClearBmic));
    EXPECT_TRUE(static_cast<bool>(perform(drive, ClearBmic, {})));
    EXPECT_TRUE(static_cast<bool>(perform(controller, ClearBmic, {})));
    const auto clears = sent({ClearConfig});
    ASSERT_EQ(2u, clears.size());
    std::vector<uint8_t> driveRequest(512, 0);
    driveRequest[0] = 2;
    driveRequest[4] = 9;
    std::vector<uint8_t> controllerRequest(512, 0);
    controllerRequest[0] = 1;
    EXPECT_EQ(driveRequest, clears[0].dataOut);
    EXPECT_EQ(controllerRequest, clears[1].dataOut);

    controller = discover();
    ASSERT_TRUE(controller);
    EXPECT_FALSE(below(controller, {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_LOGICAL_DRIVE"}}));
}

} // namespace
