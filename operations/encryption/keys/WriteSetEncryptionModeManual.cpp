// The manual path of the encryption mode setup.
#include "operations/encryption/keys/WriteSetEncryptionMode.h"

#include "core/module/KAVUModVocabulary.h"
#include "operations/encryption/volumes/EncryptionLogicalDriveScan.h"
#include "operations/encryption/arguments/EncryptionOperationVocabulary.h"
#include "operations/encryption/arguments/EncryptionRoleVocabulary.h"
#include "operations/encryption/arguments/EncryptionSetupVocabulary.h"
#include "operations/encryption/arguments/EncryptionVisitChecks.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/encryption/Encryption.h"
#include "schema/encryption/EncryptionLogin.h"
#include "transport/adapters/GlobalCapabilityMaskClass.h"

namespace Operations {

namespace {

namespace Ctl = Interface::StorageMod::ArrayController;
namespace Args = Interface::ConfigMod::Encryption;
namespace Roles = Interface::ConfigMod::EncryptionRoles;
namespace Setup = Interface::ConfigMod::EncryptionSetup;
namespace Ret = Interface::KAVUMod::OperationReturn;

// The closed settings of the manual setup and their two texts.
struct Setting {
    const char* name;
    const char* trueText;
    const char* falseText;
};

constexpr Setting EnabledSetting = {Args::ATTR_NAME_ENCRYPTION_ENABLED, Args::ATTR_VALUE_ENCRYPTION_ENABLED_TRUE,
                                    Args::ATTR_VALUE_ENCRYPTION_ENABLED_FALSE};
constexpr Setting LocalKeysSetting = {Setup::ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED,
                                      Setup::ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE,
                                      Setup::ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_FALSE};
constexpr Setting PlaintextSetting = {Setup::ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED,
                                      Setup::ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_TRUE,
                                      Setup::ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_FALSE};

constexpr const char* NotLoggedIn = "ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_NOT_LOGGED_IN";

bool says(const Core::DeviceOperation& operation, const Setting& setting, bool on)
{
    return operation.hasArgumentAndIs(setting.name, on ? setting.trueText : setting.falseText);
}

// A given setting holds one of its two texts; any other would otherwise
// read as "off" and change the controller unasked (encryption turned off
// past the offline and key-name tests, the key manager chosen).
bool settingsValid(const Core::DeviceOperation& operation, Core::OperationReturn& result)
{
    for (const Setting& setting : {EnabledSetting, LocalKeysSetting, PlaintextSetting}) {
        if (operation.hasArgument(setting.name) && !says(operation, setting, true) && !says(operation, setting, false)) {
            DeviceCommandReturn::ArgumentProblem(Ret::ATTR_VALUE_STATUS_ARGUMENT_INVALID, setting.name, result);
            return false;
        }
    }
    return true;
}

} // namespace

void WriteSetEncryptionMode::manualSetup(Schema::ArrayController& controller, Encryption& encryption,
                                         Core::OperationReturn& result)
{
    // The secrets leave the argument list before anything is asked.
    std::string password;
    std::string keyName;
    const bool passwordGiven = EncryptionLogin::takeSecret(*this, Setup::ATTR_NAME_NEW_PASSWORD, password);
    const bool keyNameGiven = EncryptionLogin::takeSecret(*this, Args::ATTR_NAME_KEK_NAME, keyName);
    if (!settingsValid(*this, result)) {
        wipeSecret(password);
        wipeSecret(keyName);
        return;
    }

    bool localKeys = encryption.IsKeyModeLocal();
    bool encryptionOn = encryption.IsEncryptionOn();
    bool plaintextVolumes = encryption.PlaintextVolumesEnabled();
    const bool firstSetup = controller.hasAttributeAndIs(Ctl::ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET,
                                                         "ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_FALSE");
    const bool localKeySet =
        controller.hasAttributeAndIs(Ctl::ATTR_NAME_ENCRYPTION_LOCAL_KEK_SET, Ctl::ATTR_VALUE_ENCRYPTION_LOCAL_KEK_SET_TRUE);
    const bool remoteKeySet =
        controller.hasAttributeAndIs(Ctl::ATTR_NAME_ENCRYPTION_REMOTE_KEK_SET, "ATTR_VALUE_ENCRYPTION_REMOTE_KEK_SET_TRUE");
    const bool offlineSupport = Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableOfflineSupport;
    const bool encryptedDrive = scanEncryptionLogicalDrives(controller.getDevicePtr()).encrypted;

    // The crypto-officer password, logged in with once set.
    if (passwordGiven) {
        if (Encryption::CheckPassword(password)) {
            encryption.SetPassword(Encryption::CRYPTO_OFFICER, Encryption::CRYPTO_OFFICER, password, true, result);
            // The later sets carry the new login's password; without the
            // login they would go out with none.
            if (result && !encryption.IsLoggedIn(Encryption::CRYPTO_OFFICER))
                EncryptionVisit::failWith(result, NotLoggedIn);
        } else {
            EncryptionVisit::failWith(result, Roles::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_PASSWORD);
        }
    } else if (!encryptionOn && firstSetup) {
        DeviceCommandReturn::ArgumentProblem(Ret::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Setup::ATTR_NAME_NEW_PASSWORD,
                                             result);
    }
    wipeSecret(password);

    if (result && says(*this, EnabledSetting, false) && encryptedDrive && !offlineSupport)
        EncryptionVisit::failWith(result, Setup::ATTR_VALUE_OPERATION_FAILURE_REASON_NOT_OFFLINE);

    // Turning encryption on needs a master key name for the key mode asked
    // for when the controller has none for it yet.
    if (result && says(*this, EnabledSetting, true) &&
        ((!localKeySet && says(*this, LocalKeysSetting, true)) || (!remoteKeySet && says(*this, LocalKeysSetting, false)))) {
        if (!keyNameGiven)
            DeviceCommandReturn::ArgumentProblem(Ret::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Args::ATTR_NAME_KEK_NAME, result);
        else if (keyName.empty())
            EncryptionVisit::failWith(result, Setup::ATTR_VALUE_OPERATION_FAILURE_REASON_KEYNAME_SIZE);
    }

    if (result) {
        if (hasArgument(LocalKeysSetting.name))
            localKeys = says(*this, LocalKeysSetting, true);
        if (!keyName.empty()) {
            if (!localKeys)
                encryption.CheckRMGPStatus(result);
            if (result)
                encryption.SetKEKName(keyName, localKeys, result);
        }
    }
    wipeSecret(keyName);

    if (result) {
        if (hasArgument(PlaintextSetting.name))
            plaintextVolumes = says(*this, PlaintextSetting, true);
        if (hasArgument(EnabledSetting.name))
            encryptionOn = says(*this, EnabledSetting, true);
        encryption.SetMode(false, plaintextVolumes, localKeys, encryptionOn, result);
    }

    // A first setup that did not complete leaves no half-configured
    // controller behind; the return keeps the failure that caused it.
    if (firstSetup && !result) {
        Core::OperationReturn reset(Ret::ATTR_VALUE_STATUS_SUCCESS);
        encryption.ReturnToFactoryMode(std::string(), reset);
        encryption.Logout();
    }
}

} // namespace Operations
