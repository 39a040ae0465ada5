// One RAID 0 array per drive on the mixed machine's framework-family
// controller: the back end's discovery offers the run on the controller,
// performing it by name makes an array of each unassigned drive (SATA 6
// and 7, SAS 9) and the real logical-drive creation, offered once the new
// array's discovery reads have run, gives each its logical drive; a
// second discovery shows them. A refused configuration write of the second
// logical drive is the run's failure; the arrays after the first, left
// without a logical drive, were never saved on the controller and a fresh
// discovery shows none of them.
#include "RaidModel/Implementation/Qor/system/QorSystem.h"
#include "core/devicemodel/Device.h"
#include "core/search/DeviceFinder.h"
#include "schema/logical/Array.h"
#include "schema/search/DevicesDown.h"
#include "tests/machines/BackEndDiscovery.h"
#include "tests/machines/FrameworkPerform.h"
#include "tests/machines/MachineRun.h"
#include "simulator/bmic/BmicController.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using DevicePtr = Common::shared_ptr<Core::Device>;

constexpr const char* Raid0Arrays = "OPERATION_WRITE_CREATE_ARRAY_AND_RAID0";
constexpr uint8_t SetConfiguration = 0x51;

class FrameworkRaid0Arrays : public MachineRun::MixedMachineTest {
protected:
    void SetUp() override
    {
        MachineRun::MixedMachineTest::SetUp();
        QorSystem::RegisterOperations();
    }
    void TearDown() override
    {
        system.reset();
        MachineRun::MixedMachineTest::TearDown();
    }
    DevicePtr discoverController()
    {
        return MachineRun::discoverFresh(system, {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"}});
    }
    // The unique id of physical drive `number` as discovery published it.
    static std::string idOf(const DevicePtr& controller, const char* number)
    {
        const Core::DeviceList drives = Schema::devicesDown(
            controller, {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"}, {"ATTR_NAME_DEVICE_NUMBER", number}});
        return drives.empty() ? std::string() : drives.front()->getValueFor("ATTR_NAME_UNIQUE_ID");
    }
    // Each array's number with its logical drives' numbers, RAID levels and
    // the physical drives it holds, as "2: 3 ATTR_VALUE_RAID_0 [7]".
    static std::map<std::string, std::string> arrays(const DevicePtr& controller)
    {
        std::map<std::string, std::string> found;
        for (const DevicePtr& array : Schema::devicesDown(controller, {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY"}})) {
            std::string text;
            for (const DevicePtr& drive :
                 Schema::devicesDown(array, {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_LOGICAL_DRIVE"}}))
                text += drive->getValueFor("ATTR_NAME_DRIVE_NUMBER") + " " + drive->getValueFor("ATTR_NAME_RAID") + " ";
            text += "[";
            const auto* plan = dynamic_cast<const Schema::Array*>(array.get());
            if (plan != nullptr)
                for (unsigned n = 0; n < plan->dataDriveList().size(); ++n)
                    if (plan->dataDriveList().isSet(n))
                        text += (text.back() == '[' ? "" : " ") + std::to_string(n);
            found[array->getValueFor("ATTR_NAME_ARRAY_NUMBER")] = text + "]";
        }
        return found;
    }
    std::unique_ptr<QorSystem> system;
};

TEST_F(FrameworkRaid0Arrays, EachUnassignedDriveBecomesAnArrayWithARaid0LogicalDrive)
{
    DevicePtr controller = discoverController();
    ASSERT_TRUE(controller);
    ASSERT_TRUE(controller->hasOperation(Raid0Arrays));
    const std::string id7 = idOf(controller, "7"), id6 = idOf(controller, "6"), id9 = idOf(controller, "9");
    ASSERT_FALSE(id6.empty());
    machine.frameworkControllers.at(0)->clearRequests();

    // Drive 7 first; an id naming no drive is passed over.
    const Core::OperationReturn result = MachineRun::performByName(
        controller, Raid0Arrays,
        {{"ATTR_NAME_UNIQUE_ID", id7.c_str()}, {"ATTR_NAME_UNIQUE_ID", "NO-SUCH-DRIVE"},
         {"ATTR_NAME_UNIQUE_ID", id6.c_str()}, {"ATTR_NAME_UNIQUE_ID", id9.c_str()}});
    ASSERT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"))
        << result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON");
    EXPECT_EQ("3", result.getValueFor("ATTR_NAME_ARRAYS_CREATED_COUNT"));
    // One configuration write per new logical drive, in the order of the drives.
    std::vector<uint16_t> written;
    for (const auto& request : machine.frameworkControllers.at(0)->requests())
        if (request.opcode == SetConfiguration)
            written.push_back(request.driveIndex);
    EXPECT_EQ((std::vector<uint16_t>{3, 4, 5}), written);

    controller = discoverController();
    ASSERT_TRUE(controller);
    const std::map<std::string, std::string> expected = {
        {"0", "0 ATTR_VALUE_RAID_1 [0 1]"},
        {"1", "1 ATTR_VALUE_RAID_10 2 ATTR_VALUE_RAID_5 [2 3 4 5]"},
        {"2", "3 ATTR_VALUE_RAID_0 [7]"},
        {"3", "4 ATTR_VALUE_RAID_0 [6]"},
        {"4", "5 ATTR_VALUE_RAID_0 [9]"},
    };
    EXPECT_EQ(expected, arrays(controller));
}

TEST_F(FrameworkRaid0Arrays, ARefusedSecondLogicalDriveIsTheRunsFailure)
{
    DevicePtr controller = discoverController();
    ASSERT_TRUE(controller);
    const std::string id6 = idOf(controller, "6"), id7 = idOf(controller, "7"), id9 = idOf(controller, "9");
    Sim::BmicController& firmware = *machine.frameworkControllers.at(0);
    firmware.injectFaultFor(SetConfiguration, Sim::checkCondition(5, 0x24, 0), Sim::BmicController::Forever, 4);
    const Core::OperationReturn result = MachineRun::performByName(
        controller, Raid0Arrays,
        {{"ATTR_NAME_UNIQUE_ID", id6.c_str()}, {"ATTR_NAME_UNIQUE_ID", id7.c_str()}, {"ATTR_NAME_UNIQUE_ID", id9.c_str()}});
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", result.getValueFor("ATTR_NAME_STATUS"));
    // All three arrays were made before the logical drives.
    EXPECT_EQ("3", result.getValueFor("ATTR_NAME_ARRAYS_CREATED_COUNT"));
    firmware.clearFaults();

    controller = discoverController();
    ASSERT_TRUE(controller);
    // The first array has its logical drive. The other two were never
    // saved on the controller, which learns of an array with its first
    // logical drive: a fresh discovery finds neither, and their drives
    // unassigned again.
    const std::map<std::string, std::string> expected = {
        {"0", "0 ATTR_VALUE_RAID_1 [0 1]"},
        {"1", "1 ATTR_VALUE_RAID_10 2 ATTR_VALUE_RAID_5 [2 3 4 5]"},
        {"2", "3 ATTR_VALUE_RAID_0 [6]"},
    };
    EXPECT_EQ(expected, arrays(controller));
    for (const char* number : {"7", "9"}) {
        const Core::DeviceList drives = Schema::devicesDown(
            controller, {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"}, {"ATTR_NAME_DEVICE_NUMBER", number}});
        ASSERT_EQ(1u, drives.size()) << number;
        EXPECT_EQ("ATTR_VALUE_DRIVE_TYPE_UNASSIGNED", drives.front()->getValueFor("ATTR_NAME_DRIVE_TYPE")) << number;
    }
}

} // namespace
