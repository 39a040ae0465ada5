// Re-enabling an encrypted logical drive that failed, in an expansion,
// while waiting for its key, on the framework-family controller of a large
// machine whose encryption engine is on with a password for each role: a
// framework client enables the login and the re-enable by name, logs in as
// the crypto officer and re-enables logical drive 0 found on the tree a
// discovery built. The controller is sent Bypass Volume State for the
// drive and then the crypto erase of its data key; without the login the
// re-enable is not offered, and performed anyway it sends nothing.
#include "RaidModel/Implementation/Qor/system/QorSystem.h"
#include "core/devicemodel/Device.h"
#include "core/devicemodel/DeviceOperation.h"
#include "operations/config/logical/WriteReenableLogicalDrive.h"
#include "schema/controllers/ArrayController.h"
#include "schema/encryption/Encryption.h"
#include "transport/records/bmic/controller/IdentifyControllerLayout.h"
#include "schema/logical/LogicalDrive.h"
#include "tests/machines/BackEndDiscovery.h"
#include "tests/machines/FrameworkPerform.h"
#include "tests/machines/MachineRun.h"
#include "simulator/bmic/encryption/BmicEncryption.h"
#include "simulator/kernel/SimKernel.h"
#include "simulator/machines/framework/FrameworkEncryptionKeyWait.h"
#include "simulator/machines/assembly/SimulatedMachine.h"
#include "fsaapi/handles/FsaHandleTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using DevicePtr = Common::shared_ptr<Core::Device>;

constexpr const char* Login = "OPERATION_WRITE_SET_ENCRYPTION_LOGIN";
constexpr const char* Reenable = "OPERATION_WRITE_REENABLE_LOGICAL_DRIVE";
constexpr const char* CryptoPassword = "Crypto#123";
// dwEncryptionStatus: encryption on (bit 0), the crypto-officer and user
// passwords set (bits 11 and 12).
constexpr uint32_t EncryptionOnWithPasswords = 0x1 | 0x800 | 0x1000;
constexpr uint8_t Bypass = 0x52, EncryptionOpcode = 0x1E;
constexpr uint32_t UnitRequest = 0x10;

class FrameworkReenableEncrypted : public testing::Test {
protected:
    void SetUp() override
    {
        UtilFreeHandleResources();
        Sim::Machines::MachineSpec spec;
        std::string error;
        ASSERT_TRUE(Sim::Machines::describeMachine("large-8", spec, error)) << error;
        auto& drive = spec.controllers.at(0).arrays.at(0).logicalDrives.at(0);
        drive.state = Sim::Machines::LogicalDriveState::Failed;
        drive.expandFailed = true;
        machine = Sim::Machines::buildMachine(spec, sim.kernel());
        ASSERT_FALSE(machine.frameworkControllers.empty());
        QorSystem::RegisterOperations();
        saved = {DeviceOperationRegistry<Schema::LogicalDrive>::sm_operations,
                 DeviceOperationRegistry<Schema::ArrayController>::sm_operations};
        Core::Device::RegisterOperation("ATTR_VALUE_TYPE_ARRAY_CONTROLLER", Login);
        Core::Device::RegisterOperation("ATTR_VALUE_TYPE_LOGICAL_DRIVE", Reenable);
        Encryption::ClearLoginTable();
        Sim::BmicController& firmware = *machine.frameworkControllers.at(0);
        engine = Sim::BmicEncryption::attach(firmware);
        std::vector<uint8_t> identify = firmware.blockOf(Sim::BmicEncryption::IdentifyOpcode);
        identify.at(StructureLayouts::IdentifyControllerLayout::featureByte(8)) |= 0x01; // encryption supported
        engine->setIdentify(identify);
        engine->setEncryptionStatus(EncryptionOnWithPasswords);
        engine->setPassword(Sim::BmicEncryption::CryptoOfficer, CryptoPassword);
        engine->setPassword(Sim::BmicEncryption::User, "User#1234");
        Sim::Machines::awaitKey(firmware, 0, false);
    }
    void TearDown() override
    {
        system.reset();
        DeviceOperationRegistry<Schema::LogicalDrive>::sm_operations = saved.at(0);
        DeviceOperationRegistry<Schema::ArrayController>::sm_operations = saved.at(1);
        Encryption::ClearLoginTable();
        UtilFreeHandleResources();
    }
    DevicePtr discoverLogicalDrive0()
    {
        return MachineRun::discoverFresh(system, {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_LOGICAL_DRIVE"},
                                                  {"ATTR_NAME_DRIVE_NUMBER", "0"}});
    }
    static std::string unavailable(const DevicePtr& device, const char* name)
    {
        const Common::shared_ptr<Core::AttributeSource> reason = device->getUnavailableOperationReason(name);
        return reason ? reason->getValueFor("ATTR_NAME_UNAVAILABLE_REASON") : std::string("(offered)");
    }
    // The bypasses and the erase requests the controller was sent, in order
    // ("52", "1E").
    std::vector<std::string> sent() const
    {
        std::vector<std::string> found;
        for (const auto& request : machine.frameworkControllers.at(0)->requests()) {
            if (request.opcode == Bypass)
                found.push_back("52");
            else if (request.opcode == EncryptionOpcode && request.parameter == UnitRequest &&
                     request.direction == Sim::BmicController::Direction::Out)
                found.push_back("1E");
        }
        return found;
    }

    Sim::Environment sim;
    Sim::Machines::BuiltMachine machine;
    std::unique_ptr<QorSystem> system;
    std::vector<Core::OperationList> saved;
    std::shared_ptr<Sim::BmicEncryption> engine;
};

TEST_F(FrameworkReenableEncrypted, TheDriveIsBypassedThenCryptoErased)
{
    const DevicePtr controller =
        MachineRun::discoverFresh(system, {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"}});
    ASSERT_TRUE(controller);
    ASSERT_TRUE(controller->hasOperation(Login)) << unavailable(controller, Login);
    Core::OperationReturn result =
        MachineRun::performByName(controller, Login,
                                  {{"ATTR_NAME_ENCRYPTION_MYROLE", "ATTR_VALUE_ENCRYPTION_MYROLE_CRYPTO"},
                                   {"ATTR_NAME_CURRENT_PASSWORD", CryptoPassword}});
    ASSERT_TRUE(result) << result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON");

    const DevicePtr drive = discoverLogicalDrive0();
    ASSERT_TRUE(drive);
    EXPECT_EQ("ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON", drive->getValueFor("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION"));
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILED", drive->getValueFor("ATTR_NAME_STATUS"));
    ASSERT_TRUE(drive->hasOperation(Reenable)) << unavailable(drive, Reenable);
    machine.frameworkControllers.at(0)->clearRequests();
    result = MachineRun::performByName(drive, Reenable, {});
    ASSERT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"))
        << result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON");
    EXPECT_EQ((std::vector<std::string>{"52", "1E"}), sent());
    const auto erases = engine->sets(UnitRequest);
    ASSERT_EQ(1u, erases.size());
    EXPECT_TRUE(erases[0].accepted);
    EXPECT_EQ(8u, Sim::le32At(erases[0].data, 20)); // the logical drive's key
    EXPECT_EQ(0u, Sim::le32At(erases[0].data, 24)); // logical drive 0
}

TEST_F(FrameworkReenableEncrypted, WithoutALoginNothingIsSent)
{
    const DevicePtr drive = discoverLogicalDrive0();
    ASSERT_TRUE(drive);
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NEEDS_LOGIN", unavailable(drive, Reenable));
    machine.frameworkControllers.at(0)->clearRequests();
    // A client that performs it all the same.
    const Core::OperationReturn result = drive->perform(Common::shared_ptr<Core::DeviceOperation>(
        new Operations::WriteReenableLogicalDrive()));
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", result.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ("ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_TIMEOUT",
              result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON"));
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(engine->sets(UnitRequest).empty());
}

} // namespace
