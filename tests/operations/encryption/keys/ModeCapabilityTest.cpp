// The argument description of the encryption mode setup by the
// controller's state: the whole tree of a controller fresh from the
// factory, the encode class only with a drive to encode, the password
// class until a crypto-officer password is set, the encryption class kept
// fixed by a boot password or by encrypted drives without offline support,
// the key-mode classes withheld while a drive has lost its key, and the
// current values when the identify read fails.
#include "core/capabilities/Capability.h"
#include "tests/operations/encryption/CapabilityShape.h"
#include "tests/operations/encryption/keys/ModeSetupRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace ModeSetupTest;
using EncryptionCapabilityTest::shapeOf;

std::vector<std::string> shape(ModeRig& rig)
{
    return shapeOf(rig.mode.getCapabilityPtr(rig.controller->getDevicePtr()));
}

// The classes under the setup types (the lines four spaces deep).
std::vector<std::string> classesUnderTypes(const std::vector<std::string>& lines)
{
    std::vector<std::string> found;
    for (const std::string& line : lines)
        if (line.rfind("    ", 0) == 0 && line.size() > 4 && line[4] != ' ' && line[4] != '=')
            found.push_back(line.substr(4));
    return found;
}

bool holds(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(EncryptionModeCapability, TheWholeTreeOfAControllerFreshFromTheFactory)
{
    OperationRig bare; // no logical drives at all
    bare.engine->setPassword(Engine::CryptoOfficer, "");
    bare.says({{PasswordSet, "ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_FALSE"}});
    Operations::WriteSetEncryptionMode mode;
    const std::vector<std::string> expected = {
        "ATTR_NAME_ENCRYPTION_SETUP_TYPE closed",
        "  = ATTR_VALUE_ENCRYPTION_SETUP_TYPE_AUTO",
        "  = ATTR_VALUE_ENCRYPTION_SETUP_TYPE_MANUAL *",
        "    ATTR_NAME_NEW_PASSWORD open max=16 min=8",
        "      = ",
        "    ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED closed",
        "      = ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_TRUE",
        "      = ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_FALSE * !",
        "    ATTR_NAME_ENCRYPTION_ENABLED closed",
        "      = ATTR_VALUE_ENCRYPTION_ENABLED_TRUE *",
        "      = ATTR_VALUE_ENCRYPTION_ENABLED_FALSE !",
        "    ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED closed",
        "      = ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE *",
        "        ATTR_NAME_KEK_NAME open max=64 min=10",
        "          =  *",
        "      = ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_FALSE !",
        "        ATTR_NAME_KEK_NAME open max=64 min=1",
        "          =  *",
    };
    EXPECT_EQ(expected, shapeOf(mode.getCapabilityPtr(bare.controller->getDevicePtr())));
}

TEST(EncryptionModeCapability, TheClassesOfferedByTheControllersState)
{
    using Prepare = std::function<void(ModeRig&)>;
    const std::string password = "ATTR_NAME_NEW_PASSWORD open max=16 min=8";
    const std::string mixed = "ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED closed";
    const std::string enabled = "ATTR_NAME_ENCRYPTION_ENABLED closed";
    const std::string keyMode = "ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED closed";
    const std::string encode = "ATTR_NAME_ENCRYPTION_ENCODE_DATA closed";
    struct Case {
        const char* what;
        Prepare prepare;
        bool offline;
        std::vector<std::string> classes;
    };
    const Case cases[] = {
        {"factory with drives to encode", [](ModeRig&) {}, false, {encode, password, mixed, enabled, keyMode}},
        {"no crypto-officer attribute: the password is offered", [](ModeRig& r) { r.drops(PasswordSet); }, false,
         {encode, password, mixed, enabled, keyMode}},
        {"set up, encryption on", [](ModeRig& r) { r.configured(); }, false, {encode, mixed, enabled, keyMode}},
        {"encryption on and a boot password",
         [](ModeRig& r) {
             r.configured();
             r.says({{"ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_SET", "ATTR_VALUE_ENCRYPTION_BOOT_PASSWORD_SET_TRUE"}});
         },
         true, {encode, mixed, keyMode}},
        {"encryption off and a boot password",
         [](ModeRig& r) {
             r.configured(StatusLocal);
             r.says({{"ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_SET", "ATTR_VALUE_ENCRYPTION_BOOT_PASSWORD_SET_TRUE"}});
         },
         false, {encode, mixed, enabled, keyMode}},
        {"encryption on, an encrypted drive, no offline support",
         [](ModeRig& r) {
             r.configured();
             r.encrypt({1});
         },
         false, {encode, mixed, keyMode}},
        {"encryption on, an encrypted drive, offline support",
         [](ModeRig& r) {
             r.configured();
             r.encrypt({1});
         },
         true, {encode, mixed, enabled, keyMode}},
        {"a drive without its key",
         [](ModeRig& r) {
             r.configured();
             UnitRig::set(r.lds.at(3), {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_WITHOUT_KEY"}});
         },
         false, {encode, mixed, enabled}},
        {"no drive to encode", [](ModeRig& r) { r.says({{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}); }, false,
         {password, mixed, enabled, keyMode}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OfflineSupport offline(c.offline);
        ModeRig rig;
        c.prepare(rig);
        EXPECT_EQ(c.classes, classesUnderTypes(shape(rig)));
    }
}

TEST(EncryptionModeCapability, CurrentValuesFollowTheIdentifyRead)
{
    struct Case {
        const char* what;
        uint32_t status;
        bool identifyFails;
        std::vector<std::string> current;
    };
    const Case cases[] = {
        {"on, local keys, plaintext volumes", StatusOn | StatusLocal | StatusPlaintext, false,
         {"      = ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_TRUE !", "      = ATTR_VALUE_ENCRYPTION_ENABLED_TRUE * !",
          "      = ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE * !"}},
        {"on, the key manager", StatusOn, false,
         {"      = ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_FALSE * !", "      = ATTR_VALUE_ENCRYPTION_ENABLED_TRUE * !",
          "      = ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_FALSE !"}},
        {"the identify read fails", StatusOn, true,
         {"      = ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_FALSE * !", "      = ATTR_VALUE_ENCRYPTION_ENABLED_FALSE !",
          "      = ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE * !"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModeRig rig;
        rig.engine->setEncryptionStatus(c.status);
        if (c.identifyFails)
            rig.rig.controller->injectFaultFor(Engine::IdentifyOpcode, Engine::refusal());
        std::vector<std::string> current;
        for (const std::string& line : shape(rig))
            if (line.size() > 2 && line.compare(line.size() - 2, 2, " !") == 0)
                current.push_back(line);
        EXPECT_EQ(c.current, current);
    }
}

TEST(EncryptionModeCapability, TheEncodeChoiceDefaultsToEncoding)
{
    ModeRig rig;
    const std::vector<std::string> lines = shape(rig);
    EXPECT_TRUE(holds(lines, "    ATTR_NAME_ENCRYPTION_ENCODE_DATA closed"));
    EXPECT_TRUE(holds(lines, "      = ATTR_VALUE_ENCRYPTION_ENCODE_DATA_TRUE *"));
    EXPECT_TRUE(holds(lines, "      = ATTR_VALUE_ENCRYPTION_ENCODE_DATA_FALSE"));
}

} // namespace
