// A controller's encryption set up by hand through the framework on the
// framework-family controller of a large machine, its encryption engine
// fresh from the factory: a client enables the setup, login and password
// operations by name, sets the controller up with a crypto-officer
// password and a local master key, comes back after its login expired,
// logs in again, changes its own password and gives the user one; each
// discovery in between reads the controller as the engine left it.
#include "RaidModel/Implementation/Qor/system/QorSystem.h"
#include "core/capabilities/Capability.h"
#include "core/devicemodel/Device.h"
#include "core/devicemodel/DeviceOperation.h"
#include "platform/Kernel.h"
#include "schema/controllers/ArrayController.h"
#include "schema/encryption/Encryption.h"
#include "transport/records/bmic/controller/IdentifyControllerLayout.h"
#include "tests/machines/BackEndDiscovery.h"
#include "tests/machines/FrameworkPerform.h"
#include "tests/machines/MachineRun.h"
#include "simulator/bmic/encryption/BmicEncryption.h"
#include "simulator/kernel/SimKernel.h"
#include "simulator/machines/assembly/SimulatedMachine.h"
#include "fsaapi/handles/FsaHandleTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using DevicePtr = Common::shared_ptr<Core::Device>;
using Engine = Sim::BmicEncryption;

constexpr const char* Mode = "OPERATION_WRITE_SET_ENCRYPTION_MODE";
constexpr const char* Login = "OPERATION_WRITE_SET_ENCRYPTION_LOGIN";
constexpr const char* Passwords = "OPERATION_WRITE_SET_ENCRYPTION_PASSWORDS";
constexpr const char* FirstPassword = "First#Pass1";
constexpr const char* SecondPassword = "Second#Pass2";
constexpr const char* UserPassword = "User#Pass77";

class FrameworkEncryptionSetup : public testing::Test {
protected:
    void SetUp() override
    {
        UtilFreeHandleResources();
        machine = MachineRun::buildNamedMachine("large-8", sim.kernel());
        ASSERT_FALSE(machine.frameworkControllers.empty());
        QorSystem::RegisterOperations();
        saved = DeviceOperationRegistry<Schema::ArrayController>::sm_operations;
        for (const char* name : {Mode, Login, Passwords})
            Core::Device::RegisterOperation("ATTR_VALUE_TYPE_ARRAY_CONTROLLER", name);
        Encryption::ClearLoginTable();
        Sim::BmicController& firmware = *machine.frameworkControllers.at(0);
        engine = Engine::attach(firmware);
        std::vector<uint8_t> identify = firmware.blockOf(Engine::IdentifyOpcode);
        identify.at(StructureLayouts::IdentifyControllerLayout::featureByte(8)) |= 0x01; // encryption supported
        engine->setIdentify(identify);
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
    static std::string unavailable(const DevicePtr& controller, const char* name)
    {
        const Common::shared_ptr<Core::AttributeSource> reason = controller->getUnavailableOperationReason(name);
        return reason ? reason->getValueFor("ATTR_NAME_UNAVAILABLE_REASON") : std::string("(offered)");
    }

    Sim::Environment sim;
    Sim::Machines::BuiltMachine machine;
    std::unique_ptr<QorSystem> system;
    Core::OperationList saved;
    std::shared_ptr<Engine> engine;
};

TEST_F(FrameworkEncryptionSetup, SetsUpLogsInAgainAndChangesPasswords)
{
    DevicePtr controller = discoverController();
    ASSERT_TRUE(controller);
    ASSERT_EQ("ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_FALSE",
              controller->getValueFor("ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET"));
    ASSERT_TRUE(controller->hasOperation(Mode)) << unavailable(controller, Mode);
    EXPECT_FALSE(controller->hasOperation(Login));
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NO_PASSWORD_SET", unavailable(controller, Login));

    Core::OperationReturn result = MachineRun::performByName(
        controller, Mode,
        {{"ATTR_NAME_NEW_PASSWORD", FirstPassword},
         {"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"},
         {"ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED", "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE"},
         {"ATTR_NAME_KEK_NAME", "LocalMaster01"}});
    ASSERT_TRUE(result) << result.getValueFor("ATTR_NAME_STATUS") << " "
                        << result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON");
    EXPECT_EQ(FirstPassword, engine->password(Engine::CryptoOfficer));
    EXPECT_EQ("LocalMaster01", engine->localKekName());

    // The login outlives the tree; once it has expired the login is
    // offered again, and the setup is not.
    Platform::current().sleepMicroseconds(1200ull * 1000000);
    controller = discoverController();
    ASSERT_TRUE(controller);
    EXPECT_EQ("ATTR_VALUE_ENCRYPTION_ENABLED_TRUE", controller->getValueFor("ATTR_NAME_ENCRYPTION_ENABLED"));
    EXPECT_EQ("ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE",
              controller->getValueFor("ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED"));
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOGIN_TIMEOUT", unavailable(controller, Mode));
    ASSERT_TRUE(controller->hasOperation(Login)) << unavailable(controller, Login);

    result = MachineRun::performByName(controller, Login,
                                       {{"ATTR_NAME_ENCRYPTION_MYROLE", "ATTR_VALUE_ENCRYPTION_MYROLE_CRYPTO"},
                                        {"ATTR_NAME_CURRENT_PASSWORD", FirstPassword}});
    ASSERT_TRUE(result) << result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON");
    EXPECT_EQ("ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_CRYPTO", controller->getValueFor("ATTR_NAME_ENCRYPTION_LOGIN_STATUS"));

    controller = discoverController();
    ASSERT_TRUE(controller);
    ASSERT_TRUE(controller->hasOperation(Passwords)) << unavailable(controller, Passwords);
    result = MachineRun::performByName(controller, Passwords,
                                       {{"ATTR_NAME_NEW_PASSWORD", SecondPassword},
                                        {"ATTR_NAME_ENCRYPTION_ROLE_TO_CHANGE", "ATTR_VALUE_ENCRYPTION_ROLE_TO_CHANGE_CRYPTO"}});
    ASSERT_TRUE(result) << result.getValueFor("ATTR_NAME_STATUS");
    EXPECT_EQ(SecondPassword, engine->password(Engine::CryptoOfficer));
    EXPECT_EQ(SecondPassword, Encryption(controller).GetPassword(Encryption::CRYPTO_OFFICER));

    result = MachineRun::performByName(controller, Passwords,
                                       {{"ATTR_NAME_NEW_PASSWORD", UserPassword},
                                        {"ATTR_NAME_ENCRYPTION_ROLE_TO_CHANGE", "ATTR_VALUE_ENCRYPTION_ROLE_TO_CHANGE_USER"}});
    ASSERT_TRUE(result) << result.getValueFor("ATTR_NAME_STATUS");
    EXPECT_EQ(UserPassword, engine->password(Engine::User));

    // The next discovery sees the user's password, and the login offers
    // the user once the crypto officer's login is over.
    Platform::current().sleepMicroseconds(1200ull * 1000000);
    controller = discoverController();
    ASSERT_TRUE(controller);
    EXPECT_EQ("ATTR_VALUE_ENCRYPTION_USER_PASSWORD_SET_TRUE",
              controller->getValueFor("ATTR_NAME_ENCRYPTION_USER_PASSWORD_SET"));
    ASSERT_TRUE(controller->hasOperation(Login));
    result = MachineRun::performByName(controller, Login,
                                       {{"ATTR_NAME_ENCRYPTION_MYROLE", "ATTR_VALUE_ENCRYPTION_MYROLE_USER"},
                                        {"ATTR_NAME_CURRENT_PASSWORD", UserPassword}});
    ASSERT_TRUE(result) << result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON");
    EXPECT_EQ("ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_USER", controller->getValueFor("ATTR_NAME_ENCRYPTION_LOGIN_STATUS"));
}

} // namespace
