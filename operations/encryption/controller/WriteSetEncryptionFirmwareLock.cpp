/*
 * Offers and performs the locking and unlocking of a controller's firmware under encryption. The
 * filter decides whether the operation is available, from the controller's encryption attributes
 * and the state of the login. The capability lists the two actions and marks the one that matches
 * the present lock state. The visit checks its argument, asks the same filter again and then
 * passes the request to Encryption, whose outcome comes back through the shared result object.
 */
#include "operations/encryption/controller/WriteSetEncryptionFirmwareLock.h"

#include "core/filters/Filter.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/encryption/arguments/EncryptionOperationVocabulary.h"
#include "operations/encryption/arguments/EncryptionVisitChecks.h"
#include "operations/info/policy/PolicyCapability.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/encryption/Encryption.h"
#include "schema/filters/FilterChain.h"
#include "schema/encryption/FilterEncryptionCheckControllerOneButtonMode.h"
#include "schema/encryption/FilterEncryptionStatus.h"

namespace Operations {

namespace {

namespace Ctl = Interface::StorageMod::ArrayController;
namespace Args = Interface::ConfigMod::Encryption;

// These two constants serve both the capability and the visit's argument check, so the values
// offered and the values accepted cannot drift apart.
constexpr const char* Lock = Args::ATTR_VALUE_ENCRYPTION_FWLOCK_ACTION_LOCK;
constexpr const char* Unlock = Args::ATTR_VALUE_ENCRYPTION_FWLOCK_ACTION_UNLOCK;

// Its own password and login tests accept either role and carry no
// comment; no lock-out test.
class WriteSetEncryptionFirmwareLockFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        // Without a device no test runs and the default answer is returned; the reference taken
        // next needs a device that is not null.
        if (!device)
            return Core::FilterReturn();
        const Core::Device& controller = *device;
        // The tests below capture this object and `controller` by reference, so both have to stay
        // alive until the chain has run them.
        Encryption encryption(device);
        FilterChain chain(device);
        // A password set for either role satisfies the password test. The login is tested twice,
        // for being present and for not having expired, so the two cases give different
        // unavailable reasons, though a visit reports both as the same time-out failure.
        chain.apply(FilterEncryptionCheckControllerOneButtonMode())
            .apply(FilterEncryptionStatus())
            .test([&] {
                return controller.hasAttributeAndIs(Ctl::ATTR_NAME_ENCRYPTION_ENABLED,
                                                    Ctl::ATTR_VALUE_ENCRYPTION_ENABLED_TRUE);
            },
                  "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", "Encryption is not enabled")
            .test([&] {
                return controller.hasAttributeAndIs(Ctl::ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET,
                                                    "ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_TRUE") ||
                       controller.hasAttributeAndIs(Ctl::ATTR_NAME_ENCRYPTION_USER_PASSWORD_SET,
                                                    "ATTR_VALUE_ENCRYPTION_USER_PASSWORD_SET_TRUE");
            },
                  "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NO_PASSWORD_SET")
            .test([&] { return encryption.IsLoggedIn(); }, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_LOGGED_IN")
            .test([&] { return encryption.CheckTimeoutNotExpired(); },
                  "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOGIN_TIMEOUT")
            .privilege(Encryption::CAN_SET_FWLOCK);
        return chain.result();
    }
};

} // namespace

std::string WriteSetEncryptionFirmwareLock::nameImpl() const
{
    return Interface::ConfigMod::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_FIRMWARE_LOCK;
}

Common::shared_ptr<Core::Filter> WriteSetEncryptionFirmwareLock::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteSetEncryptionFirmwareLockFilter>());
}

Common::shared_ptr<Core::Capability> WriteSetEncryptionFirmwareLock::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    // A null device, or one whose attribute has another value, counts as unlocked.
    const bool locked = device && device->hasAttributeAndIs(Ctl::ATTR_NAME_ENCRYPTION_FW_LOCKED,
                                                            Ctl::ATTR_VALUE_ENCRYPTION_FW_LOCKED_TRUE);
    Common::shared_ptr<Core::Capability> action =
        PolicyCapability::closedStringClass(Args::ATTR_NAME_ENCRYPTION_FWLOCK_ACTION);
    // The third argument is the default flag and the fourth the current one. Neither action is a
    // default, and exactly one is current: on a locked controller Lock is current and Unlock is
    // not, on an unlocked one the reverse.
    PolicyCapability::addInstance(*action, Lock, false, locked);
    PolicyCapability::addInstance(*action, Unlock, false, !locked);
    root->Subscribe(action);
    return root;
}

Core::OperationReturn WriteSetEncryptionFirmwareLock::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result;
    std::string action;
    // The argument is checked before the filter, so a missing or unknown action is reported as an
    // argument problem even when the login has expired.
    if (!EncryptionVisit::closedArgument(*this, Args::ATTR_NAME_ENCRYPTION_FWLOCK_ACTION, {Lock, Unlock}, action,
                                         result))
        return result;
    if (EncryptionVisit::refusedInVisit(WriteSetEncryptionFirmwareLockFilter().applyImpl(controller.getDevicePtr()),
                                        result))
        return result;
    // The action can be just Lock or Unlock by now, so a false comparison means unlock. Without
    // the closed list above, a mistyped action would unlock the firmware.
    Encryption(controller).LockFirmware(action == Lock, result);
    return result;
}

} // namespace Operations
