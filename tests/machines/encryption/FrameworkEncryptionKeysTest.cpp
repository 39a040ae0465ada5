// The smaller encryption operations through the framework on the
// framework-family controller of the mixed machine, its encryption engine
// enabled with a password for each role. A framework client enables the
// operations by name, finds them on the controller a discovery built and
// performs them. With local keys: the master key named and the recovery
// question and answer stored by the logged-in crypto officer, the next
// discovery publishing the question alone; a logical drive waiting for a
// key that is not volatile gets a foreign key's name; the logout ends the
// login and the next discovery offers none of them. With a key manager:
// the keys rescanned with nobody logged in, then the boot-time controller
// password skipped through the local key cache and the master key fetched
// by name.
#include "RaidModel/Implementation/Qor/system/QorSystem.h"
#include "common/streams/DebugLogger.h"
#include "common/streams/OutputStreamToBuffer.h"
#include "core/devicemodel/Device.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/controllers/ArrayController.h"
#include "schema/encryption/Encryption.h"
#include "tests/machines/BackEndDiscovery.h"
#include "tests/machines/FrameworkPerform.h"
#include "tests/machines/MachineRun.h"
#include "simulator/bmic/encryption/BmicEncryption.h"
#include "simulator/bmic/encryption/BmicEncryptionCacheRecord.h"
#include "simulator/machines/framework/FrameworkEncryption.h"
#include "simulator/machines/framework/FrameworkEncryptionKeyWait.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using DevicePtr = Common::shared_ptr<Core::Device>;
using Engine = Sim::BmicEncryption;

constexpr const char* Login = "OPERATION_WRITE_SET_ENCRYPTION_LOGIN";
constexpr const char* Logout = "OPERATION_WRITE_SET_ENCRYPTION_LOGOUT";
constexpr const char* KEK = "OPERATION_WRITE_SET_ENCRYPTION_KEK";
constexpr const char* Rescan = "OPERATION_WRITE_SET_ENCRYPTION_RESCAN_KEYS";
constexpr const char* Recovery = "OPERATION_WRITE_SET_ENCRYPTION_RECOVERY_PARAMS";
constexpr const char* Import = "OPERATION_WRITE_SET_ENCRYPTION_FOREIGN_LOCAL_KEY_IMPORT";
constexpr const char* Skip = "OPERATION_WRITE_SET_ENCRYPTION_CONTROLLER_PASSWORD_SKIP";
constexpr const char* CryptoPassword = "Crypto#123";
constexpr const char* UserPassword = "User#1234";
constexpr uint32_t LocalKeys = 1u << 2;
constexpr uint32_t CacheEnabled = 1u << 10;
constexpr uint32_t ControllerPasswordEnabled = 1u << 25;
// Byte 8 of the identify answer's feature bytes: bit 6, skipping the
// controller password supported.
constexpr std::size_t SkipSupportedOffset = 118 + 8;
constexpr uint8_t SkipSupported = 0x40;
constexpr uint32_t ImportSet = 0x17;
constexpr uint32_t RescanSet = 0x18;

class FrameworkEncryptionKeys : public MachineRun::MixedMachineTest {
protected:
    void SetUp() override
    {
        MachineRun::MixedMachineTest::SetUp();
        Common::DebugLogger::UnRegisterAllDebugOutputStreams();
        log = new Common::OutputStreamToBuffer;
        Common::DebugLogger::RegisterDebugOutputStream(~0, Common::shared_ptr<Common::OutputStream>(log));
        Encryption::ClearLoginTable();
        QorSystem::RegisterOperations();
        saved = DeviceOperationRegistry<Schema::ArrayController>::sm_operations;
        for (const char* name : {Login, Logout, KEK, Rescan, Recovery, Import, Skip})
            Core::Device::RegisterOperation("ATTR_VALUE_TYPE_ARRAY_CONTROLLER", name);
    }
    void TearDown() override
    {
        system.reset();
        DeviceOperationRegistry<Schema::ArrayController>::sm_operations = saved;
        Encryption::ClearLoginTable();
        Common::DebugLogger::UnRegisterAllDebugOutputStreams();
        MachineRun::MixedMachineTest::TearDown();
    }
    Sim::BmicController& firmware() { return *machine.frameworkControllers.at(0); }
    void giveEncryption(uint32_t extraStatus)
    {
        engine = Sim::Machines::giveEncryption(firmware(), {}, CryptoPassword, UserPassword);
        engine->setEncryptionStatus(engine->encryptionStatus() | extraStatus);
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
    static void expectSuccess(const Core::OperationReturn& result)
    {
        EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"))
            << result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON")
            << result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON");
    }
    void loginAsCryptoOfficer(const DevicePtr& controller)
    {
        ASSERT_TRUE(controller->hasOperation(Login)) << unavailable(controller, Login);
        expectSuccess(MachineRun::performByName(controller, Login,
                                                {{"ATTR_NAME_ENCRYPTION_MYROLE", "ATTR_VALUE_ENCRYPTION_MYROLE_CRYPTO"},
                                                 {"ATTR_NAME_CURRENT_PASSWORD", CryptoPassword}}));
    }

    void expectLogHoldsNone(const std::vector<std::string>& secrets)
    {
        ASSERT_FALSE(log->buffer().empty());
        for (const std::string& secret : secrets)
            EXPECT_EQ(std::string::npos, log->buffer().find(secret)) << secret;
    }

    std::unique_ptr<QorSystem> system;
    Core::OperationList saved;
    Common::OutputStreamToBuffer* log = nullptr;
    std::shared_ptr<Engine> engine;
};

TEST_F(FrameworkEncryptionKeys, LocalKeysNamedRecoveryStoredForeignKeyImportedThenLoggedOut)
{
    giveEncryption(LocalKeys);
    DevicePtr controller = discoverController();
    ASSERT_TRUE(controller);
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NEEDS_LOGIN", unavailable(controller, KEK));
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_LOGGED_IN", unavailable(controller, Logout));
    loginAsCryptoOfficer(controller);

    controller = discoverController();
    ASSERT_TRUE(controller);
    ASSERT_TRUE(controller->hasOperation(KEK)) << unavailable(controller, KEK);
    // A name longer than the local key's 32-byte field is refused, and
    // nothing is set: cut, it would name another key.
    const std::string name40 = "local-master-key-of-forty-characters-040";
    const std::string before = engine->localKekName();
    EXPECT_EQ("ATTR_VALUE_STATUS_ARGUMENT_INVALID",
              MachineRun::performByName(controller, KEK, {{"ATTR_NAME_KEK_NAME", name40.c_str()}})
                  .getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ(before, engine->localKekName());
    const std::string name32 = name40.substr(0, 32);
    expectSuccess(MachineRun::performByName(controller, KEK, {{"ATTR_NAME_KEK_NAME", name32.c_str()}}));
    EXPECT_EQ(name32, engine->localKekName());

    ASSERT_TRUE(controller->hasOperation(Recovery)) << unavailable(controller, Recovery);
    const char* question = "What was the name of my first cat?";
    const char* answer = "  whiskers-the-third  ";
    // A refused answer's failure is logged without it.
    EXPECT_FALSE(MachineRun::performByName(controller, Recovery,
                                           {{"ATTR_NAME_ENCRYPTION_RECOVERY_QUESTION", question},
                                            {"ATTR_NAME_ENCRYPTION_RECOVERY_ANSWER", "tabby-cat"}}));
    expectSuccess(MachineRun::performByName(controller, Recovery,
                                            {{"ATTR_NAME_ENCRYPTION_RECOVERY_QUESTION", question},
                                             {"ATTR_NAME_ENCRYPTION_RECOVERY_ANSWER", answer}}));
    EXPECT_EQ(question, engine->recoveryQuestion());
    EXPECT_EQ(answer, engine->recoveryAnswer());

    // No logical drive waits for a key yet.
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NO_VOLUMES_REQUIRE_KEYS", unavailable(controller, Import));
    Sim::Machines::awaitKey(firmware(), 0, false);
    controller = discoverController();
    ASSERT_TRUE(controller);
    EXPECT_EQ(question, controller->getValueFor("ATTR_NAME_ENCRYPTION_RECOVERY_QUESTION"));
    for (auto it = controller->beginAttribute(); it != controller->endAttribute(); ++it)
        EXPECT_EQ(std::string::npos, controller->getValueFor(it->first).find("whiskers")) << it->first;
    ASSERT_TRUE(controller->hasOperation(Import)) << unavailable(controller, Import);
    expectSuccess(MachineRun::performByName(controller, Import, {{"ATTR_NAME_KEK_NAME", "foreign-master-01"}}));
    const auto imported = engine->sets(ImportSet);
    ASSERT_EQ(1u, imported.size());
    EXPECT_TRUE(imported[0].accepted);
    EXPECT_EQ("foreign-master-01", Sim::textAt(imported[0].data, 20, 32));

    ASSERT_TRUE(controller->hasOperation(Logout)) << unavailable(controller, Logout);
    const size_t setsBefore = engine->sets().size();
    expectSuccess(MachineRun::performByName(controller, Logout, {}));
    EXPECT_EQ(setsBefore, engine->sets().size());
    EXPECT_FALSE(Encryption(controller).IsLoggedIn());

    controller = discoverController();
    ASSERT_TRUE(controller);
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_LOGGED_IN", unavailable(controller, Logout));
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NEEDS_LOGIN", unavailable(controller, KEK));
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NEEDS_LOGIN", unavailable(controller, Recovery));
    // The refused answer's return was logged.
    EXPECT_NE(std::string::npos, log->buffer().find("ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_ARGUMENT"));
    expectLogHoldsNone({"whiskers", "tabby-cat", "local-master-key", "foreign-master", CryptoPassword});
}

TEST_F(FrameworkEncryptionKeys, KeyManagerRescannedPasswordSkippedAndMasterKeyFetched)
{
    std::vector<uint8_t> identify = firmware().blockOf(Engine::IdentifyOpcode);
    identify.resize(std::max<size_t>(identify.size(), 512), 0);
    identify[SkipSupportedOffset] |= SkipSupported;
    firmware().setBlock(Engine::IdentifyOpcode, identify);
    giveEncryption(CacheEnabled | ControllerPasswordEnabled);
    engine->setSense(Sim::KEKCacheSense, Sim::kekCacheRecord(0xF, {1, 9, 3, 5, 60, 20}, 0x1));

    DevicePtr controller = discoverController();
    ASSERT_TRUE(controller);
    EXPECT_EQ("ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_FALSE",
              controller->getValueFor("ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED"));
    ASSERT_TRUE(controller->hasOperation(Rescan)) << unavailable(controller, Rescan);
    expectSuccess(MachineRun::performByName(controller, Rescan, {}));
    const auto rescans = engine->sets(RescanSet);
    ASSERT_EQ(1u, rescans.size());
    EXPECT_TRUE(rescans[0].accepted);
    EXPECT_EQ(std::vector<uint8_t>(512, 0), rescans[0].data);

    loginAsCryptoOfficer(controller);
    controller = discoverController();
    ASSERT_TRUE(controller);
    ASSERT_TRUE(controller->hasOperation(Skip)) << unavailable(controller, Skip);
    expectSuccess(MachineRun::performByName(
        controller, Skip,
        {{"ATTR_NAME_ENCRYPTION_SKIP_CONTROLLER_PASSWORD", "ATTR_VALUE_ENCRYPTION_SKIP_CONTROLLER_PASSWORD_TRUE"}}));
    const auto cache = engine->sets(Sim::KEKCacheSet);
    ASSERT_EQ(1u, cache.size());
    EXPECT_EQ(0x3u, Sim::le32At(cache[0].data, 20));
    EXPECT_EQ(3u, Sim::le32At(cache[0].data, 24) & 0xFFFF);
    EXPECT_EQ(20u, Sim::le32At(cache[0].data, 26) & 0xFFFF);

    ASSERT_TRUE(controller->hasOperation(KEK)) << unavailable(controller, KEK);
    // Each discovery in remote key mode reads the key status once too.
    const size_t readsBefore = engine->keyStatusReads();
    engine->scriptKeyStatus({{0, 0, 0}, {3, 0, 3}});
    expectSuccess(MachineRun::performByName(controller, KEK, {{"ATTR_NAME_KEK_NAME", "remote-master-7"}}));
    EXPECT_EQ("remote-master-7", engine->ikekName());
    EXPECT_EQ(readsBefore + 2, engine->keyStatusReads());
    expectLogHoldsNone({"remote-master", CryptoPassword});
}

} // namespace
