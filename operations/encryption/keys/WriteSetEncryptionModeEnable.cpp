/*
 * Switches a controller's encryption on or off while carrying its other mode settings over
 * unchanged. The filter decides whether the operation is available, the capability describes the
 * arguments for the present state, and the visit applies the same filter again before it sets
 * anything. In the visit the key manager check and the key name come before the mode request, and
 * a failure in either returns early, so encryption is not turned on after a failed key step. The
 * filter, the key name question and the capability read the present state through one helper, so
 * they agree on what counts as on.
 */
#include "operations/encryption/keys/WriteSetEncryptionModeEnable.h"

#include "core/filters/Filter.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/encryption/arguments/EncryptionCapability.h"
#include "operations/encryption/volumes/EncryptionLogicalDriveScan.h"
#include "operations/encryption/arguments/EncryptionOperationVocabulary.h"
#include "operations/encryption/arguments/EncryptionVisitChecks.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/encryption/Encryption.h"
#include "schema/filters/FilterChain.h"
#include "schema/encryption/FilterEncryptionCheckControllerLockout.h"
#include "schema/encryption/FilterEncryptionCheckControllerOneButtonMode.h"
#include "schema/encryption/FilterEncryptionStatus.h"
#include "transport/adapters/GlobalCapabilityMaskClass.h"

#include <initializer_list>

namespace Operations {

namespace {

namespace Ctl = Interface::StorageMod::ArrayController;
namespace Args = Interface::ConfigMod::Encryption;

// These texts serve both as argument values and as the value compared with the controller's own
// attribute, so changing one also changes how the present state is read.
constexpr const char* EncryptionOn = Args::ATTR_VALUE_ENCRYPTION_ENABLED_TRUE;
constexpr const char* EncryptionOff = Args::ATTR_VALUE_ENCRYPTION_ENABLED_FALSE;

bool encryptionOn(const Core::Device& controller)
{
    return controller.hasAttributeAndIs(Ctl::ATTR_NAME_ENCRYPTION_ENABLED, EncryptionOn);
}

// Holds no state, which lets the visit use a temporary while pFilterImpl hands out a new instance.
class WriteSetEncryptionModeEnableFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        // The reference below needs a device, so a null one leaves here with a default-constructed
        // return.
        if (!device)
            return Core::FilterReturn();
        const Core::Device& controller = *device;
        FilterChain chain(device);
        chain.apply(FilterEncryptionCheckControllerOneButtonMode())
            .apply(FilterEncryptionStatusWithCryptoPasswordSetAndLoggedIn())
            .privilege(Encryption::CAN_SET_MODE);
        // The logical drives are scanned only when the one-button, login and right steps have
        // passed; otherwise the scan could not change the refusal.
        if (chain.result()) {
            const EncryptionLogicalDriveScan scan = scanEncryptionLogicalDrives(device);
            chain
                .test([&] {
                    // Refuses only when all three hold. With an encrypted drive, no offline
                    // support and encryption off, the test passes, so encryption can still be
                    // turned on.
                    return !(scan.encrypted && !Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableOfflineSupport &&
                             encryptionOn(controller));
                },
                      "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_HAS_ENCRYPTED_VOLUMES_AND_NOT_OFFLINE")
                .test([&] {
                    // A set boot password refuses both directions, whereas the setup description
                    // in WriteSetEncryptionMode withholds its choice for this reason only while
                    // encryption is on.
                    return !controller.hasAttributeAndIs(Ctl::ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_SET,
                                                         "ATTR_VALUE_ENCRYPTION_BOOT_PASSWORD_SET_TRUE");
                },
                      "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_BOOT_PASSWORD_SET")
                .test([&] { return !scan.transforming; }, "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING");
        }
        chain
            .test([&] {
                // Encryption that is already on passes at once, so keys that are not ready do not
                // block turning it off. With encryption off, only an explicit FALSE refuses.
                return encryptionOn(controller) ||
                       !controller.hasAttributeAndIs(Ctl::ATTR_NAME_ENCRYPTION_VOLUME_CREATION_ENABLED,
                                                     "ATTR_VALUE_ENCRYPTION_VOLUME_CREATION_ENABLED_FALSE");
            },
                  "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_KEYS_NOT_READY")
            .apply(FilterEncryptionCheckControllerLockout());
        return chain.result();
    }
};

// A master-key name is asked for when the controller has none for the key
// mode it would use: with encryption off and a key manager supplying keys,
// no remote key yet; with the controller holding its keys, no local key.
bool asksForKeyName(const Core::Device& controller)
{
    // Both values are compared explicitly instead of negating one: if the attribute holds neither
    // text, both flags are false and no key name is asked for.
    const bool standaloneFalse = controller.hasAttributeAndIs(Ctl::ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED,
                                                              Ctl::ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_FALSE);
    const bool standaloneTrue = controller.hasAttributeAndIs(Ctl::ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED,
                                                             Ctl::ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE);
    const bool remoteKeyUnset =
        controller.hasAttributeAndIs(Ctl::ATTR_NAME_ENCRYPTION_REMOTE_KEK_SET, "ATTR_VALUE_ENCRYPTION_REMOTE_KEK_SET_FALSE");
    const bool localKeyUnset =
        controller.hasAttributeAndIs(Ctl::ATTR_NAME_ENCRYPTION_LOCAL_KEK_SET, "ATTR_VALUE_ENCRYPTION_LOCAL_KEK_SET_FALSE");
    // With a key manager and no remote key, a name is asked for while encryption is off but not
    // once it is on. In local mode an unset local key is enough, whatever the encryption state.
    return (!encryptionOn(controller) && standaloneFalse && remoteKeyUnset) || (standaloneTrue && localKeyUnset);
}

} // namespace

std::string WriteSetEncryptionModeEnable::nameImpl() const
{
    return Interface::ConfigMod::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_MODE_ENABLE;
}

Common::shared_ptr<Core::Filter> WriteSetEncryptionModeEnable::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteSetEncryptionModeEnableFilter>());
}

Common::shared_ptr<Core::Capability>
WriteSetEncryptionModeEnable::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    // A null device is accepted: it reads as off, so the off value is marked current and no key
    // name is attached.
    const bool on = device && encryptionOn(*device);
    Common::shared_ptr<Core::Capability> enabled =
        PolicyCapability::closedStringClass(Args::ATTR_NAME_ENCRYPTION_ENABLED);
    // The key name hangs below this value and not below the root, so it belongs to turning on
    // only.
    Common::shared_ptr<Core::Capability> turnOn(new CapabilityInstance(EncryptionOn, true, on));
    if (device && asksForKeyName(*device))
        turnOn->Subscribe(EncryptionCapability::openTextClass(Args::ATTR_NAME_KEK_NAME, "64", "8"));
    enabled->Subscribe(turnOn);
    PolicyCapability::addInstance(*enabled, EncryptionOff, false, !on);
    root->Subscribe(enabled);
    return root;
}

Core::OperationReturn WriteSetEncryptionModeEnable::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result;
    // Built ahead of the first return, so the key name is picked up on refused visits as well.
    EncryptionVisit::SecretArgument keyName(*this, Args::ATTR_NAME_KEK_NAME);
    Encryption encryption(controller);
    // Both settings are read before any change and handed back in the mode request, which carries
    // every setting together; a wrong value here would switch the key source or plaintext setting
    // as a side effect.
    const bool localKeyMode = encryption.IsKeyModeLocal();
    const bool plaintextVolumes = encryption.PlaintextVolumesEnabled();

    std::string direction;
    // The text must be one of the two, because the comparison further down reads anything but the
    // on text as off.
    if (!EncryptionVisit::closedArgument(*this, Args::ATTR_NAME_ENCRYPTION_ENABLED, {EncryptionOn, EncryptionOff},
                                         direction, result))
        return result;
    // The state may have changed since the operation was offered, so the filter is asked again at
    // the time of use.
    if (EncryptionVisit::refusedInVisit(WriteSetEncryptionModeEnableFilter().applyImpl(controller.getDevicePtr()),
                                        result))
        return result;
    const bool turnOn = direction == EncryptionOn;

    // The key manager has to be usable only when encryption is about to depend on it; turning off,
    // or local keys, skips the check.
    if (turnOn && !localKeyMode) {
        encryption.CheckRMGPStatus(result);
        if (!result)
            return result;
    }
    if (turnOn && keyName.given()) {
        encryption.SetKEKName(keyName.text(), localKeyMode, result);
        if (!result)
            return result;
    }
    // For a key manager controller with plaintext volumes, turning off sends false, true, false,
    // false: no conversion, plaintext kept, remote keys kept, encryption off.
    encryption.SetMode(false, plaintextVolumes, localKeyMode, turnOn, result);
    return result;
}

} // namespace Operations
