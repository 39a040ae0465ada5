/*
 * Moves a controller between local keys and a key manager, or renames the key of the mode it
 * already uses. The visit checks the arguments against the key state of the requested mode, asks
 * the filter again, then sets the key name and lastly the mode. One result runs through all steps,
 * and each later step is skipped once it has failed. The key name is held in a plain string, so
 * every way out of the visit has to wipe it.
 */
#include "operations/encryption/keys/WriteSetEncryptionModeKeyManager.h"

#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/encryption/arguments/EncryptionCapability.h"
#include "operations/encryption/volumes/EncryptionLogicalDriveScan.h"
#include "operations/encryption/arguments/EncryptionOperationVocabulary.h"
#include "operations/encryption/arguments/EncryptionSetupVocabulary.h"
#include "operations/encryption/arguments/EncryptionVisitChecks.h"
#include "operations/info/policy/PolicyCapability.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/encryption/Encryption.h"
#include "schema/encryption/EncryptionLogin.h"
#include "schema/filters/FilterChain.h"
#include "schema/encryption/FilterEncryptionCheckControllerLockout.h"
#include "schema/encryption/FilterEncryptionCheckControllerOneButtonMode.h"
#include "schema/encryption/FilterEncryptionStatus.h"

namespace Operations {

namespace {

namespace Ctl = Interface::StorageMod::ArrayController;
namespace Args = Interface::ConfigMod::Encryption;
namespace Setup = Interface::ConfigMod::EncryptionSetup;
namespace Ret = Interface::KAVUMod::OperationReturn;

// Shared by pFilterImpl and the visit, so the offer and the check before sending follow the same
// rules.
class WriteSetEncryptionModeKeyManagerFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        if (!device)
            return Core::FilterReturn();
        FilterChain chain(device);
        chain.apply(FilterEncryptionCheckControllerOneButtonMode())
            .apply(FilterEncryptionStatusWithCryptoPasswordSetAndLoggedIn())
            .privilege(Encryption::CAN_SET_MODE);
        // The drive scan runs only for a chain that has passed so far; the lockout step below is
        // applied in either case.
        if (chain.result()) {
            const EncryptionLogicalDriveScan drives = scanEncryptionLogicalDrives(device);
            // A missing key refuses the whole operation here, matching the setup description in
            // WriteSetEncryptionMode, which then leaves out the key mode choice.
            chain.test([&] { return !drives.transforming; }, Setup::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING)
                .test([&] { return !drives.withoutKey; }, Setup::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_KEYS_MISSING);
        }
        chain.apply(FilterEncryptionCheckControllerLockout());
        return chain.result();
    }
};

} // namespace

std::string WriteSetEncryptionModeKeyManager::nameImpl() const
{
    return Interface::ConfigMod::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_MODE_KEY_MANAGER;
}

Common::shared_ptr<Core::Filter> WriteSetEncryptionModeKeyManager::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteSetEncryptionModeKeyManagerFilter>());
}

Common::shared_ptr<Core::Capability>
WriteSetEncryptionModeKeyManager::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    // One reading marks both values, so exactly one is current; local stays the default even on a
    // controller that uses a key manager.
    const bool localKeys = Encryption(device).IsKeyModeLocal();
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    Common::shared_ptr<Core::Capability> mode =
        PolicyCapability::closedStringClass(Setup::ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED);
    Common::shared_ptr<Core::Capability> local(
        new CapabilityInstance(Setup::ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE, true, localKeys));
    // The limits are maximum, then minimum. They differ by mode, which is why each mode has its
    // own name node: 10 to 64 here, 1 to 64 for the remote one.
    local->Subscribe(EncryptionCapability::openTextClass(Args::ATTR_NAME_KEK_NAME, "64", "10"));
    Common::shared_ptr<Core::Capability> remote(
        new CapabilityInstance(Setup::ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_FALSE, false, !localKeys));
    remote->Subscribe(EncryptionCapability::openTextClass(Args::ATTR_NAME_KEK_NAME, "64", "1"));
    mode->Subscribe(local);
    mode->Subscribe(remote);
    root->Subscribe(mode);
    return root;
}

Core::OperationReturn WriteSetEncryptionModeKeyManager::visit(Schema::ArrayController& controller)
{
    // Starts as a success because the steps below run only while the result still holds.
    Core::OperationReturn result(Ret::ATTR_VALUE_STATUS_SUCCESS);
    std::string keyName;
    // Taken before any check, so a refused visit does not leave the name among the arguments.
    const bool keyNameGiven = EncryptionLogin::takeSecret(*this, Args::ATTR_NAME_KEK_NAME, keyName);

    // Any other mode text would read as the key manager and could switch
    // the controller's key source unasked.
    std::string modeText;
    if (!EncryptionVisit::closedArgument(*this, Setup::ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED,
                                         {Setup::ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE,
                                          Setup::ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_FALSE},
                                         modeText, result)) {
        // A string does not clear its memory when destroyed, so this early return wipes the copy
        // itself.
        wipeSecret(keyName);
        return result;
    }
    const bool local = modeText == Setup::ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE;
    // What counts is the key of the requested mode, not of the present one. A controller with a
    // local key that is asked to use the key manager, with no remote key set, still needs a name.
    const bool keyNameSet =
        local ? controller.hasAttributeAndIs(Ctl::ATTR_NAME_ENCRYPTION_LOCAL_KEK_SET, Ctl::ATTR_VALUE_ENCRYPTION_LOCAL_KEK_SET_TRUE)
              : controller.hasAttributeAndIs(Ctl::ATTR_NAME_ENCRYPTION_REMOTE_KEK_SET,
                                             "ATTR_VALUE_ENCRYPTION_REMOTE_KEK_SET_TRUE");
    if (!keyNameSet && !keyNameGiven)
        DeviceCommandReturn::ArgumentProblem(Ret::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Args::ATTR_NAME_KEK_NAME, result);
    // Without a live login of a role with the mode right, the sets would go
    // out with no password and no role.
    if (result)
        EncryptionVisit::refusedInVisit(WriteSetEncryptionModeKeyManagerFilter().applyImpl(controller.getDevicePtr()),
                                        result);
    // Common exit for a missing name and a refusal by the filter; up to here nothing has been set
    // on the controller.
    if (!result) {
        wipeSecret(keyName);
        return result;
    }

    Encryption encryption(controller);
    // Read so the mode request can repeat them: changing the key source must not switch encryption
    // or the plaintext setting.
    const bool encryptionOn = encryption.IsEncryptionOn();
    const bool plaintextVolumes = encryption.PlaintextVolumesEnabled();
    if (keyNameGiven)
        encryption.SetKEKName(keyName, local, result);
    // Wiped after its last use and outside the condition, so success and failure are both covered.
    wipeSecret(keyName);
    // The mode comes last, so a failed naming leaves the key source as it was. If the requested
    // mode is already in use, no mode request goes out; with its key set and no name given, the
    // visit succeeds without changing anything.
    if (result && encryption.IsKeyModeLocal() != local)
        encryption.SetMode(false, plaintextVolumes, local, encryptionOn, result);
    return result;
}

} // namespace Operations
