// A controller's master key moved from local key management to a remote
// key manager through the framework on the framework-family controller of
// a large machine: set up by hand with a local key, the client switches
// the key mode with a remote key name, the controller reports the key
// retrieved after a few status reads on the virtual clock, and the next
// discovery reads the controller in remote key mode with encryption on.
#include "RaidModel/Implementation/Qor/system/QorSystem.h"
#include "core/devicemodel/Device.h"
#include "core/devicemodel/DeviceOperation.h"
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
constexpr const char* KeyManager = "OPERATION_WRITE_SET_ENCRYPTION_MODE_KEY_MANAGER";

class FrameworkKeyManager : public testing::Test {
protected:
    void SetUp() override
    {
        UtilFreeHandleResources();
        machine = MachineRun::buildNamedMachine("large-8", sim.kernel());
        ASSERT_FALSE(machine.frameworkControllers.empty());
        QorSystem::RegisterOperations();
        saved = DeviceOperationRegistry<Schema::ArrayController>::sm_operations;
        for (const char* name : {Mode, KeyManager})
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

    Sim::Environment sim;
    Sim::Machines::BuiltMachine machine;
    std::unique_ptr<QorSystem> system;
    Core::OperationList saved;
    std::shared_ptr<Engine> engine;
};

TEST_F(FrameworkKeyManager, SwitchesFromLocalKeysToTheKeyManagerOnceTheKeyIsRetrieved)
{
    DevicePtr controller = discoverController();
    ASSERT_TRUE(controller);
    Core::OperationReturn result = MachineRun::performByName(
        controller, Mode,
        {{"ATTR_NAME_NEW_PASSWORD", "First#Pass1"},
         {"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"},
         {"ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED", "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE"},
         {"ATTR_NAME_KEK_NAME", "LocalMaster01"}});
    ASSERT_TRUE(result) << result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON");

    controller = discoverController();
    ASSERT_TRUE(controller);
    ASSERT_EQ("ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE",
              controller->getValueFor("ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED"));
    ASSERT_TRUE(controller->hasOperation(KeyManager));
    engine->scriptKeyStatus({{0, 0, 0}, {0, 0, 0}, {3, 0, 0}, {3, 0, 3}});
    result = MachineRun::performByName(
        controller, KeyManager,
        {{"ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED", "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_FALSE"},
         {"ATTR_NAME_KEK_NAME", "remote-master-7"}});
    ASSERT_TRUE(result) << result.getValueFor("ATTR_NAME_STATUS") << " "
                        << result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON");
    EXPECT_EQ(4u, engine->keyStatusReads());
    EXPECT_EQ("remote-master-7", engine->ikekName());

    controller = discoverController();
    ASSERT_TRUE(controller);
    EXPECT_EQ("ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_FALSE",
              controller->getValueFor("ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED"));
    EXPECT_EQ("ATTR_VALUE_ENCRYPTION_ENABLED_TRUE", controller->getValueFor("ATTR_NAME_ENCRYPTION_ENABLED"));
}

} // namespace
