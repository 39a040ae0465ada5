// The encryption mode, the master key names (locally and through the key
// manager), the key manager's state, the local key cache, the unit
// services and the controller's key, over the simulated controller's
// engine.
#include "schema/encryption/Encryption.h"

#include "tests/schema/EncryptionRig.h"
#include "transport/cache/CommandCache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace {

using namespace EncryptionTest;
using E = Encryption;

constexpr const char* Reason = "ATTR_NAME_OPERATION_FAILURE_REASON";

uint32_t lastAction(const EncryptionRig& rig)
{
    const auto sets = rig.engine->sets(0x0D);
    return sets.empty() ? 0xDEAD : Sim::le32At(sets.back().data, 20);
}

TEST(EncryptionMode, TheModeWordOfEverySetter)
{
    struct Case {
        const char* what;
        uint32_t status; // dwEncryptionStatus before
        bool identifyFails;
        std::function<void(Encryption&, Core::OperationReturn&)> change;
        uint32_t action;
    };
    const Case cases[] = {
        {"set mode: all but auto-convert", 0, false, [](E& e, auto& r) { e.SetMode(false, true, true, true, r); }, 0x7},
        {"set mode: auto-convert only", 0x80005, false, [](E& e, auto& r) { e.SetMode(true, false, false, false, r); },
         0x8},
        {"mixing on, on and local", 0x5, false, [](E& e, auto& r) { e.EnableMixing(true, r); }, 0x7},
        {"mixing off, plaintext permitted", 0x80001, false, [](E& e, auto& r) { e.EnableMixing(false, r); }, 0x1},
        {"encryption off, local with plaintext", 0x80005, false, [](E& e, auto& r) { e.EnableEncryption(false, r); },
         0x6},
        {"encryption on, remote", 0, false, [](E& e, auto& r) { e.EnableEncryption(true, r); }, 0x1},
        {"remote keys, on with plaintext", 0x80005, false, [](E& e, auto& r) { e.SetLocalRemoteKeyMode(false, r); },
         0x5},
        {"local keys, off", 0, false, [](E& e, auto& r) { e.SetLocalRemoteKeyMode(true, r); }, 0x2},
        {"auto-convert on, local", 0x4, false, [](E& e, auto& r) { e.EnableAutoconvert(true, r); }, 0xA},
        {"identify unreadable: off, local, no plaintext", 0x80001, true,
         [](E& e, auto& r) { e.EnableMixing(false, r); }, 0x2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EncryptionRig rig;
        rig.engine->setEncryptionStatus(c.status);
        if (c.identifyFails)
            rig.rig.controller->injectFaultFor(0x11, Sim::checkCondition(5, 0x24, 0));
        ASSERT_TRUE(rig.loginAs(E::CRYPTO_OFFICER));
        Encryption encryption(*rig.controller);
        Core::OperationReturn result;
        c.change(encryption, result);
        EXPECT_TRUE(result);
        EXPECT_EQ(lastAction(rig), c.action);
        const auto sent = rig.engine->sets(0x0D).back().data;
        EXPECT_EQ(Sim::textAt(sent, 0, 16), CryptoPassword);
    }
}

TEST(EncryptionMode, TheModeQueriesReadTheIdentifyBits)
{
    EncryptionRig rig;
    Encryption encryption(*rig.controller);
    rig.engine->setEncryptionStatus(0x80005);
    EXPECT_TRUE(encryption.IsEncryptionOn());
    EXPECT_TRUE(encryption.IsKeyModeLocal());
    EXPECT_TRUE(encryption.PlaintextVolumesEnabled());
    rig.engine->setEncryptionStatus(0);
    EXPECT_FALSE(encryption.IsEncryptionOn());
    EXPECT_FALSE(encryption.IsKeyModeLocal());
    EXPECT_FALSE(encryption.PlaintextVolumesEnabled());
    rig.rig.controller->injectFaultFor(0x11, Sim::checkCondition(5, 0x24, 0));
    EXPECT_FALSE(encryption.IsEncryptionOn());
    EXPECT_TRUE(encryption.IsKeyModeLocal());
    EXPECT_FALSE(encryption.PlaintextVolumesEnabled());
}

TEST(EncryptionMode, ARefusedModeChangeNamesAFailedSelfTest)
{
    {
        EncryptionRig rig;
        ASSERT_TRUE(rig.loginAs(E::CRYPTO_OFFICER));
        Encryption encryption(*rig.controller);
        rig.engine->failSelfTest();
        Core::OperationReturn failed;
        encryption.SetMode(false, false, true, true, failed);
        EXPECT_FALSE(failed);
        EXPECT_EQ(failed.getValueFor(Reason), "ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_SELFTEST_FAILED");
        EXPECT_EQ(failed.getValueFor("ATTR_NAME_SCSI_SENSE_KEY"), "5");
        Core::OperationReturn again;
        encryption.EnableEncryption(true, again);
        EXPECT_EQ(again.getValueFor(Reason), "ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_SELFTEST_FAILED");
    }
    // A refusal for another cause (nobody logged in) names none.
    EncryptionRig rig;
    Encryption nobody(*rig.controller);
    Core::OperationReturn refused;
    nobody.SetMode(false, false, true, true, refused);
    EXPECT_FALSE(refused);
    EXPECT_FALSE(refused.hasAttribute(Reason));
}

using Status = std::array<uint8_t, 3>; // bIkek, bIkekReset, bControllerKey

TEST(EncryptionMasterKey, RemoteKeyNameWaitsForTheKeyManager)
{
    struct Case {
        const char* what;
        bool replacing;
        std::vector<Status> statuses; // the last one repeats
        bool ok;
        size_t polls;
        const char* reason;
    };
    const Case cases[] = {
        {"retrieved at the third poll", false, {{3, 0, 0}, {2, 0, 0}, {3, 0, 3}}, true, 3, nullptr},
        {"not found", false, {{4, 0, 0}}, false, 1, "ATTR_VALUE_OPERATION_FAILURE_REASON_UNABLE_TO_RETRIEVE_KEY_NOT_FOUND"},
        {"communication failure", false, {{5, 0, 0}}, false, 480,
         "ATTR_VALUE_OPERATION_FAILURE_REASON_UNABLE_TO_RETRIEVE_KEY_COMM_FAILURE"},
        {"verification failure", false, {{9, 0, 0}}, false, 480,
         "ATTR_VALUE_OPERATION_FAILURE_REASON_UNABLE_TO_RETRIEVE_KEY_VERIFY_FAILURE"},
        {"replication check failure", false, {{12, 0, 0}}, false, 480,
         "ATTR_VALUE_OPERATION_FAILURE_REASON_UNABLE_TO_RETRIEVE_KEY_REPLICATION_CHECK_FAILURE"},
        {"no answer in 480 polls", false, {{0, 0, 0}}, false, 480,
         "ATTR_VALUE_OPERATION_FAILURE_REASON_UNABLE_TO_RETRIEVE_KEY"},
        {"replacing: a reset under way keeps polling", true, {{3, 2, 0}, {3, 2, 0}, {3, 3, 0}}, true, 3, nullptr},
        {"replacing: no reset and the key in place", true, {{3, 0, 0}}, true, 1, nullptr},
        {"replacing: the new key not found", true, {{3, 4, 0}}, false, 1,
         "ATTR_VALUE_OPERATION_FAILURE_REASON_UNABLE_TO_RETRIEVE_KEY_NOT_FOUND"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EncryptionRig rig;
        if (c.replacing)
            rig.controller->Receive(Core::Attribute("ATTR_NAME_ENCRYPTION_REMOTE_KEK_SET",
                                                    "ATTR_VALUE_ENCRYPTION_REMOTE_KEK_SET_TRUE"));
        rig.engine->scriptKeyStatus(c.statuses);
        ASSERT_TRUE(rig.loginAs(E::CRYPTO_OFFICER));
        Encryption encryption(*rig.controller);
        std::string name = "RemoteKey-7";
        Core::OperationReturn result;
        const auto simulatedStart = Platform::current().wallClock();
        const auto realStart = std::chrono::steady_clock::now();
        encryption.SetKEKName(name, false, result);
        EXPECT_LT(std::chrono::steady_clock::now() - realStart, std::chrono::seconds(30)) << "no real waiting";
        EXPECT_EQ(static_cast<bool>(result), c.ok);
        EXPECT_EQ(rig.engine->keyStatusReads(), c.polls);
        EXPECT_GE(Platform::current().wallClock() - simulatedStart, static_cast<long>((c.polls - 1) * 250 / 1000));
        EXPECT_EQ(rig.engine->ikekName(), "RemoteKey-7");
        if (c.reason) {
            EXPECT_EQ(result.getValueFor(Reason), c.reason);
            EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_FAILURE");
        } else {
            EXPECT_FALSE(result.hasAttribute(Reason));
        }
    }
}

TEST(EncryptionMasterKey, ARefusedSetOrAFailedReturnIsKeptAndNotWaitedOut)
{
    EncryptionRig rig;
    Encryption encryption(*rig.controller); // nobody logged in: the set is refused
    std::string name = "RemoteKey-7";
    Core::OperationReturn refused;
    const auto start = Platform::current().wallClock();
    encryption.SetKEKName(name, false, refused);
    EXPECT_FALSE(refused);
    EXPECT_EQ(rig.engine->keyStatusReads(), 0u);
    EXPECT_EQ(Platform::current().wallClock(), start);
    EXPECT_EQ(refused.getValueFor("ATTR_NAME_SCSI_STATUS"), "2");
    EXPECT_FALSE(refused.hasAttribute(Reason));

    Core::OperationReturn failed;
    failed.Receive(Core::Attribute("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_BUSY"));
    rig.engine->clearSets();
    encryption.SetKEKName(name, false, failed);
    EXPECT_TRUE(rig.engine->sets().empty());
    EXPECT_EQ(failed.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_BUSY");

    // A status read that fails keeps its own failure.
    ASSERT_TRUE(rig.loginAs(E::CRYPTO_OFFICER));
    rig.rig.controller->injectFaultFor(0x1E, Sim::checkCondition(4, 0x44, 0), 1, Sim::BmicController::Any, 7);
    Core::OperationReturn broken;
    encryption.SetKEKName(name, false, broken);
    EXPECT_FALSE(broken);
    EXPECT_EQ(broken.getValueFor("ATTR_NAME_SCSI_SENSE_KEY"), "4");

    // Local mode sets the local key name and waits for nothing.
    rig.engine->clearSets();
    Core::OperationReturn local;
    encryption.SetKEKName(name, true, local);
    EXPECT_TRUE(local);
    EXPECT_EQ(rig.engine->sets().size(), 1u);
    EXPECT_EQ(rig.engine->localKekName(), "RemoteKey-7");
}

TEST(EncryptionKeyManager, CheckRMGPStatus)
{
    struct Case {
        const char* retrieval; // null: no attribute
        const char* connection;
        const char* reason; // null: the return untouched
    };
    const Case cases[] = {
        {"ATTR_VALUE_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS_NOT_NEEDED",
         "ATTR_VALUE_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS_NOT_CONFIGURED", nullptr},
        {nullptr, nullptr, "ATTR_VALUE_OPERATION_FAILURE_REASON_KEY_MANAGER_RETRIEVAL_STATUS_NOT_VALID"},
        {"ATTR_VALUE_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS_REQUESTED", nullptr,
         "ATTR_VALUE_OPERATION_FAILURE_REASON_KEY_MANAGER_RETRIEVAL_STATUS_NOT_VALID"},
        {"ATTR_VALUE_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS_VALID",
         "ATTR_VALUE_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS_NOT_CONFIGURED",
         "ATTR_VALUE_OPERATION_FAILURE_REASON_KEY_MANAGER_NOT_CONFIGURED"},
        {"ATTR_VALUE_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS_VALID",
         "ATTR_VALUE_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS_NOT_REDUNDANT_NO_CONNECTION",
         "ATTR_VALUE_OPERATION_FAILURE_REASON_KEY_MANAGER_NO_CONNECTION"},
        {"ATTR_VALUE_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS_VALID",
         "ATTR_VALUE_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS_REDUNDANT_NO_CONNECTION",
         "ATTR_VALUE_OPERATION_FAILURE_REASON_KEY_MANAGER_NO_CONNECTION"},
        {"ATTR_VALUE_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS_VALID",
         "ATTR_VALUE_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS_REDUNDANT_ONE_CONNECTION", nullptr},
        {"ATTR_VALUE_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS_VALID", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.retrieval ? c.retrieval : "-") + " " + (c.connection ? c.connection : "-"));
        EncryptionRig rig;
        if (c.retrieval)
            rig.controller->Receive(Core::Attribute("ATTR_NAME_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS", c.retrieval));
        if (c.connection)
            rig.controller->Receive(Core::Attribute("ATTR_NAME_ENCRYPTION_KEY_MANAGER_CONNECTION_STATUS", c.connection));
        Core::OperationReturn result;
        result.Receive(Core::Attribute("ATTR_NAME_EARLIER", "kept"));
        Encryption(*rig.controller).CheckRMGPStatus(result);
        EXPECT_EQ(static_cast<bool>(result), c.reason == nullptr);
        if (c.reason) {
            EXPECT_EQ(result.getValueFor(Reason), c.reason);
            EXPECT_FALSE(result.hasAttribute("ATTR_NAME_EARLIER"));
        } else {
            EXPECT_EQ(result.getValueFor("ATTR_NAME_EARLIER"), "kept");
        }
        EXPECT_TRUE(rig.rig.controller->requests().empty());
    }
}

std::vector<uint8_t> cacheAttributes(uint32_t supported, uint32_t flags)
{
    std::vector<uint8_t> block(512, 0);
    Sim::putLe32(block, 0, supported);
    const uint16_t words[6] = {1, 9, 4, 10, 90, 30};
    for (int i = 0; i < 6; ++i) {
        block[4 + 2 * i] = static_cast<uint8_t>(words[i]);
        block[5 + 2 * i] = static_cast<uint8_t>(words[i] >> 8);
    }
    Sim::putLe32(block, 16, flags);
    return block;
}

TEST(EncryptionKeyCache, SenseLocalKEKCacheOutputs)
{
    struct Case {
        const char* what;
        uint32_t supported, flags;
        bool fails;
        std::string outputs;
    };
    const Case cases[] = {
        {"everything", 0xF, 0x3, false, "1110 11 1,9,4 10,90,30 3"},
        {"cache only", 0x1, 0x3, false, "1000 00 7,7,0 7,7,0 3"},
        {"persistence off", 0x9, 0x1, false, "1000 10 7,7,0 7,7,0 1"},
        // Only some outputs are reset before the read: the caller's
        // persistence-supported flag and minimums and maximums stay.
        {"a failed read", 0xF, 0x3, true, "0000 10 7,7,0 7,7,0 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EncryptionRig rig;
        rig.engine->setSense(1, cacheAttributes(c.supported, c.flags));
        if (c.fails)
            rig.rig.controller->injectFaultFor(0x1E, Sim::checkCondition(5, 0x24, 0));
        bool b[6] = {true, true, true, true, true, true};
        unsigned short w[6] = {7, 7, 7, 7, 7, 7};
        unsigned int flags = 7;
        Core::OperationReturn result;
        Encryption(*rig.controller)
            .SenseLocalKEKCache(b[0], b[1], b[2], b[3], b[4], b[5], w[0], w[1], w[2], w[3], w[4], w[5], flags, result);
        EXPECT_EQ(static_cast<bool>(result), !c.fails);
        auto bit = [](bool v) { return v ? "1" : "0"; };
        std::string text = std::string(bit(b[0])) + bit(b[1]) + bit(b[2]) + bit(b[3]) + " " + bit(b[4]) + bit(b[5]) + " ";
        for (int i = 0; i < 6; ++i)
            text += std::to_string(w[i]) + (i == 2 ? " " : i == 5 ? " " : ",");
        text += std::to_string(flags);
        EXPECT_EQ(text, c.outputs);
    }
    EncryptionRig rig;
    Encryption encryption(*rig.controller);
    rig.engine->setSense(1, cacheAttributes(0x1, 0));
    EXPECT_TRUE(encryption.IsLocalKEKCacheSupported());
    EXPECT_FALSE(encryption.IsPersistentKEKCacheSupported());
    rig.engine->setSense(1, cacheAttributes(0x8, 0));
    EXPECT_FALSE(encryption.IsLocalKEKCacheSupported());
    EXPECT_TRUE(encryption.IsPersistentKEKCacheSupported());
}

TEST(EncryptionUnits, TheUnitRequests)
{
    struct Case {
        const char* what;
        std::function<void(Encryption&, Core::OperationReturn&)> run;
        uint32_t keyType, index, driveType;
    };
    const Case cases[] = {
        {"all master keys", [](E& e, auto& r) { e.RekeyAllKEKs(r); }, 1, 0, 0},
        {"a drive's data key", [](E& e, auto& r) { e.RekeyPhysicalUnitDEK(7, r); }, 2, 7, 1},
        {"a logical drive's data key", [](E& e, auto& r) { e.RekeyLogicalUnitDEK(7, r); }, 2, 7, 0},
        {"encode a drive keeping its data", [](E& e, auto& r) { e.EncodeUnit(E::PHYSICAL_DRIVE, 9, true, r); }, 4, 9, 1},
        {"encode a logical drive discarding data", [](E& e, auto& r) { e.EncodeUnit(E::LOGICAL_DRIVE, 9, false, r); },
         8, 9, 0},
        {"crypto erase", [](E& e, auto& r) { e.CryptoEraseLogicalUnit(5, r); }, 8, 5, 0},
        {"a drive to plaintext", [](E& e, auto& r) { e.DisableEncryptionOnUnit(E::PHYSICAL_DRIVE, 3, r); }, 16, 3, 1},
        {"a logical drive to plaintext", [](E& e, auto& r) { e.SetVolumeToPlainText(0x1234, r); }, 16, 0x1234, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EncryptionRig rig;
        ASSERT_TRUE(rig.loginAs(E::USER));
        Encryption encryption(*rig.controller);
        Core::OperationReturn result;
        rig.idle(1000);
        c.run(encryption, result);
        rig.idle(1000);
        EXPECT_TRUE(result);
        EXPECT_TRUE(encryption.CheckTimeoutNotExpired()); // refreshed
        const auto sets = rig.engine->sets(0x10);
        ASSERT_EQ(sets.size(), 1u);
        const auto& sent = sets[0].data;
        EXPECT_EQ(Sim::textAt(sent, 0, 16), UserPassword);
        EXPECT_EQ(Sim::le32At(sent, 16), 1u);
        EXPECT_EQ(Sim::le32At(sent, 20), c.keyType);
        EXPECT_EQ(Sim::le32At(sent, 24), c.index);
        EXPECT_EQ(Sim::le32At(sent, 28), c.driveType);
        EXPECT_EQ(std::vector<uint8_t>(sent.begin() + 32, sent.end()), std::vector<uint8_t>(480, 0));
    }
}

TEST(EncryptionUnits, TextsOfExactlyAndOverTheirFieldWidth)
{
    struct Case {
        const char* what;
        std::function<void(Encryption&, std::string&, Core::OperationReturn&)> run;
        uint32_t subCommand;
        size_t offset, width;
        // A key name longer than its field is refused: cut, it would name
        // another key.
        bool longerRefused = false;
    };
    const Case cases[] = {
        {"remote key name", [](E& e, std::string& t, auto& r) { e.SetIKEKName(t, r); }, 0x0A, 20, 64, true},
        {"local key name", [](E& e, std::string& t, auto& r) { e.SetLocalKEKName(t, r); }, 0x13, 20, 32, true},
        {"foreign key name", [](E& e, std::string& t, auto& r) { e.SetForeignLocalKeyName(t, r); }, 0x17, 20, 32,
         true},
        {"server name", [](E& e, std::string& t, auto& r) { e.SetServerName(t, r); }, 0x0B, 0, 64},
        {"boot password", [](E& e, std::string& t, auto& r) { e.SetBootPassword(t, r); }, 0x19, 20, 32},
        {"unlock boot password",
         [](E& e, std::string& t, auto& r) {
             std::string boot = t;
             e.SetBootPassword(boot, r);
             e.UnlockLogicalUnits(t, r);
         },
         0x1A, 1, 32},
        {"recovery question",
         [](E& e, std::string& t, auto& r) {
             std::string answer; // the answer's field follows the question's
             e.SetRecoveryParams(t, answer, r);
         },
         0x15, 20, 256},
        {"recovery answer",
         [](E& e, std::string& t, auto& r) {
             std::string question = "Q";
             e.SetRecoveryParams(question, t, r);
         },
         0x15, 276, 64},
    };
    for (const Case& c : cases) {
        for (size_t length : {c.width, c.width + 1}) {
            SCOPED_TRACE(std::string(c.what) + " of " + std::to_string(length));
            EncryptionRig rig;
            ASSERT_TRUE(rig.loginAs(E::CRYPTO_OFFICER));
            Encryption encryption(*rig.controller);
            std::string text(length, 'x');
            text[c.width - 1] = 'z';
            Core::OperationReturn result;
            c.run(encryption, text, result);
            if (c.longerRefused && length > c.width) {
                EXPECT_FALSE(result);
                EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_ARGUMENT_INVALID");
                EXPECT_EQ(result.getValueFor("ATTR_NAME_ARGUMENT_NAME"), "ATTR_NAME_KEK_NAME");
                EXPECT_EQ(result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON"),
                          "ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_ARGUMENT");
                EXPECT_TRUE(rig.engine->sets(c.subCommand).empty()) << "nothing sent";
                continue;
            }
            EXPECT_TRUE(result);
            const auto sets = rig.engine->sets(c.subCommand);
            ASSERT_EQ(sets.size(), 1u);
            const auto& sent = sets[0].data;
            EXPECT_EQ(std::string(sent.begin() + c.offset, sent.begin() + c.offset + c.width),
                      std::string(c.width - 1, 'x') + "z");
            EXPECT_EQ(sent[c.offset + c.width], 0) << "nothing past the field";
        }
    }
}

TEST(EncryptionUnits, UnlockDriveOptionsAndRescan)
{
    EncryptionRig rig;
    ASSERT_TRUE(rig.loginAs(E::CRYPTO_OFFICER));
    Encryption encryption(*rig.controller);
    Core::OperationReturn result;

    std::string boot = "Boot#Pass1";
    encryption.SetBootPassword(boot, result);
    rig.idle(1000);
    encryption.UnlockLogicalUnits(boot, result); // sent without a login, refreshes nothing
    rig.idle(200);
    EXPECT_TRUE(result);
    const auto unlock = rig.engine->sets(0x1A).back();
    EXPECT_TRUE(unlock.accepted);
    ASSERT_EQ(unlock.data.size(), 4096u);
    EXPECT_EQ(unlock.data[0], 1);
    EXPECT_EQ(Sim::textAt(unlock.data, 1, 32), "Boot#Pass1");
    EXPECT_FALSE(encryption.CheckTimeoutNotExpired());

    ASSERT_TRUE(rig.loginAs(E::CRYPTO_OFFICER));
    encryption.SetDriveOptions(6, 0x102, 0x304, E::PHYSICAL_DRIVE, result);
    const auto options = rig.engine->sets(0x22).back().data;
    EXPECT_EQ(Sim::textAt(options, 0, 16), CryptoPassword);
    EXPECT_EQ(std::vector<uint8_t>(options.begin() + 20, options.begin() + 32),
              (std::vector<uint8_t>{0x02, 0x01, 0x04, 0x03, 6, 0, 0, 0, 1, 0, 0, 0}));

    encryption.SetLocalKEKCache(0x3, 5, 60, result);
    const auto cache = rig.engine->sets(0x0E).back().data;
    EXPECT_EQ(Sim::le32At(cache, 20), 3u);
    EXPECT_EQ(std::vector<uint8_t>(cache.begin() + 24, cache.begin() + 28), (std::vector<uint8_t>{5, 0, 60, 0}));

    encryption.RescanKeys(result);
    EXPECT_EQ(rig.engine->sets(0x18).back().data, std::vector<uint8_t>(512, 0));
    EXPECT_TRUE(result);
}

TEST(EncryptionKeys, ServerNameAndTheControllersKey)
{
    EncryptionRig rig;
    ASSERT_TRUE(rig.loginAs(E::CRYPTO_OFFICER));
    Encryption encryption(*rig.controller);
    std::string server = "keys.example";
    Core::OperationReturn result;
    encryption.SetServerName(server, result);
    EXPECT_EQ(encryption.GetServerName(), "keys.example" + std::string(64 - 12, '\0'));

    // The key read goes to the controller every time, even with the
    // command cache on, and leaves nothing in the cache.
    SetCommandCacheState(true);
    InsertCacheState(rig.rig.handle);
    SetCacheStateForDevice(rig.rig.handle, true);
    std::vector<uint8_t> key(512, 0);
    for (int i = 0; i < 32; ++i)
        key[i] = static_cast<uint8_t>(0xC0 + i);
    rig.engine->setSense(4, key);
    unsigned char out[32] = {};
    rig.rig.controller->clearRequests();
    encryption.GetEncryptionKey(out);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 32), std::vector<uint8_t>(key.begin(), key.begin() + 32));
    key[0] = 0x11;
    rig.engine->setSense(4, key);
    encryption.GetEncryptionKey(out);
    EXPECT_EQ(out[0], 0x11);
    EXPECT_EQ(rig.rig.controller->requests().size(), 2u);
    EXPECT_FALSE(GetCacheHasContentsForDevice(rig.rig.handle));
    SetCommandCacheState(false);
    ClearModRootCache();

    rig.rig.controller->injectFaultFor(0x1E, Sim::checkCondition(5, 0x24, 0));
    encryption.GetEncryptionKey(out);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 32), std::vector<uint8_t>(32, 0));
    EXPECT_EQ(encryption.GetServerName(), "");
}

} // namespace
