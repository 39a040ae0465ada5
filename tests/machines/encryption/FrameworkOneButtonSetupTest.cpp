// The one-button encryption setup on the framework-family controller of a
// large machine of eight drives (one array holding a RAID 5 and a RAID 10
// logical drive), its encryption engine fresh from the factory: a framework
// client enables the operation by name, finds it on the controller a
// discovery built and performs it with encoding; the next discovery reads
// the controller in one-button mode with encryption on, both logical drives
// encrypted, and nobody logged in.
#include "RaidModel/Implementation/Qor/system/QorSystem.h"
#include "core/devicemodel/Device.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/filters/Filter.h"
#include "operations/encryption/controller/WriteSetEncryptionOneButtonSetup.h"
#include "schema/controllers/ArrayController.h"
#include "schema/search/DevicesDown.h"
#include "schema/encryption/Encryption.h"
#include "transport/records/bmic/controller/IdentifyControllerLayout.h"
#include "schema/logical/LogicalDrive.h"
#include "tests/machines/BackEndDiscovery.h"
#include "tests/machines/FrameworkPerform.h"
#include "tests/machines/MachineRun.h"
#include "simulator/bmic/encryption/BmicEncryption.h"
#include "simulator/kernel/SimKernel.h"
#include "simulator/machines/assembly/SimulatedMachine.h"
#include "fsaapi/handles/FsaHandleTable.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using DevicePtr = Common::shared_ptr<Core::Device>;

constexpr const char* OneButton = "OPERATION_WRITE_SET_ENCRYPTION_ONE_BUTTON_SETUP";

class FrameworkOneButtonSetup : public testing::Test {
protected:
    void SetUp() override
    {
        UtilFreeHandleResources();
        machine = MachineRun::buildNamedMachine("large-8", sim.kernel());
        ASSERT_FALSE(machine.frameworkControllers.empty());
        QorSystem::RegisterOperations();
        saved = DeviceOperationRegistry<Schema::ArrayController>::sm_operations;
        Core::Device::RegisterOperation("ATTR_VALUE_TYPE_ARRAY_CONTROLLER", OneButton);
        Encryption::ClearLoginTable();
        Sim::BmicController& firmware = *machine.frameworkControllers.at(0);
        engine = Sim::BmicEncryption::attach(firmware);
        std::vector<uint8_t> identify = firmware.blockOf(Sim::BmicEncryption::IdentifyOpcode);
        identify.at(StructureLayouts::IdentifyControllerLayout::featureByte(8)) |= 0x01; // encryption supported
        engine->setIdentify(identify);
        Sim::BmicEncryption::showUnitStates(engine, firmware);
    }
    void TearDown() override
    {
        system.reset();
        DeviceOperationRegistry<Schema::ArrayController>::sm_operations = saved;
        Encryption::ClearLoginTable();
        UtilFreeHandleResources();
    }
    DevicePtr discoverController()
    {
        return MachineRun::discoverFresh(system, {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"}});
    }
    static std::map<std::string, std::string> states(const DevicePtr& controller)
    {
        std::map<std::string, std::string> found;
        for (const DevicePtr& drive :
             Schema::devicesDown(controller, {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_LOGICAL_DRIVE"}}))
            found[drive->getValueFor("ATTR_NAME_DRIVE_NUMBER")] = drive->getValueFor("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION");
        return found;
    }

    Sim::Environment sim;
    Sim::Machines::BuiltMachine machine;
    std::unique_ptr<QorSystem> system;
    Core::OperationList saved;
    std::shared_ptr<Sim::BmicEncryption> engine;
};

TEST_F(FrameworkOneButtonSetup, SetsUpAndEncodesTheLogicalDrivesLeavingOneButtonModeAndNobodyLoggedIn)
{
    DevicePtr controller = discoverController();
    ASSERT_TRUE(controller);
    EXPECT_NE("ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE", controller->getValueFor("ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE"));
    ASSERT_TRUE(controller->hasOperation(OneButton))
        << Operations::WriteSetEncryptionOneButtonSetup().pFilter()->applyImpl(controller).getValueFor(
               "ATTR_NAME_UNAVAILABLE_REASON");

    const Core::OperationReturn result = MachineRun::performByName(
        controller, OneButton, {{"ATTR_NAME_ENCRYPTION_ENCODE_DATA", "ATTR_VALUE_ENCRYPTION_ENCODE_DATA_TRUE"}});
    ASSERT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"))
        << result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON");
    EXPECT_FALSE(engine->password(Sim::BmicEncryption::CryptoOfficer).empty());
    EXPECT_TRUE(engine->unitEncrypted(Sim::BmicEncryption::LogicalDriveUnit, 0));
    EXPECT_TRUE(engine->unitEncrypted(Sim::BmicEncryption::LogicalDriveUnit, 1));

    controller = discoverController();
    ASSERT_TRUE(controller);
    EXPECT_EQ("ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE", controller->getValueFor("ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE"));
    EXPECT_EQ("ATTR_VALUE_ENCRYPTION_ENABLED_TRUE", controller->getValueFor("ATTR_NAME_ENCRYPTION_ENABLED"));
    const std::map<std::string, std::string> encrypted = {{"0", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON"},
                                                          {"1", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON"}};
    EXPECT_EQ(encrypted, states(controller));
    EXPECT_FALSE(Encryption(controller).IsLoggedIn());
    // Set up once, it is not offered again.
    EXPECT_EQ("ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_TRUE",
              controller->getValueFor("ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET"));
    EXPECT_FALSE(controller->hasOperation(OneButton));
}

} // namespace
