/*
 * Sets the master key name for the key mode the controller is in, without touching the mode
 * itself. The same filter serves the offer and the visit, and the present key mode decides the
 * allowed name length, whether the key manager is checked first and which kind of name is set.
 */
#include "operations/encryption/keys/WriteSetEncryptionModeKeyName.h"

#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/encryption/arguments/EncryptionCapability.h"
#include "operations/encryption/arguments/EncryptionOperationVocabulary.h"
#include "operations/encryption/arguments/EncryptionVisitChecks.h"
#include "schema/search/ControllerFinders.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/encryption/Encryption.h"
#include "schema/filters/FilterChain.h"
#include "schema/encryption/FilterEncryptionCheckControllerLockout.h"
#include "schema/encryption/FilterEncryptionCheckControllerOneButtonMode.h"
#include "schema/encryption/FilterEncryptionStatus.h"

namespace Operations {

namespace {

namespace Ret = Interface::KAVUMod::OperationReturn;
namespace Args = Interface::ConfigMod::Encryption;

// An encrypted logical drive below the controller waits for its key.
bool missesAKey(const Common::shared_ptr<Core::Device>& controller)
{
    // Both attributes must match on the same drive, and one such drive is enough; null entries are
    // skipped.
    for (const auto& drive : logicalDriveFinder(controller))
        if (drive && drive->hasAttributeAndIs("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON") &&
            drive->hasAttributeAndIs("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_WITHOUT_KEY"))
            return true;
    return false;
}

// Asks for the right to set the key, not the mode right that the on/off and key manager operations
// require.
class WriteSetEncryptionModeKeyNameFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        FilterChain chain(device);
        chain.apply(FilterEncryptionCheckControllerOneButtonMode())
            .apply(FilterEncryptionStatusWithCryptoPasswordSetAndLoggedIn())
            .privilege(Encryption::CAN_SET_IKEK)
            .apply(FilterEncryptionCheckControllerLockout())
            .test([&] { return !missesAKey(device); },
                  "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_ENCRYPTION_STATUS_HAS_MISSING_KEYS");
        return chain.result();
    }
};

} // namespace

std::string WriteSetEncryptionModeKeyName::nameImpl() const
{
    return Interface::ConfigMod::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_MODE_KEY_NAME;
}

Common::shared_ptr<Core::Filter> WriteSetEncryptionModeKeyName::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteSetEncryptionModeKeyNameFilter>());
}

Common::shared_ptr<Core::Capability>
WriteSetEncryptionModeKeyName::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    // The minimum length depends on the key mode, so the description holds for the controller's
    // present mode only.
    return EncryptionCapability::keyNameByMode(Encryption(device).IsKeyModeLocal());
}

Core::OperationReturn WriteSetEncryptionModeKeyName::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result(Ret::ATTR_VALUE_STATUS_SUCCESS);
    EncryptionVisit::SecretArgument name(*this, Args::ATTR_NAME_KEK_NAME);
    // The filter comes before the check for a missing name, so a caller who is not logged in and
    // gives no name gets the filter's refusal, not the argument problem.
    if (EncryptionVisit::refusedInVisit(WriteSetEncryptionModeKeyNameFilter().applyImpl(controller.getDevicePtr()),
                                        result))
        return result;
    Encryption encryption(controller);
    // Read once, so the key manager check and the naming below act on the same mode.
    const bool local = encryption.IsKeyModeLocal();
    if (!name.given()) {
        DeviceCommandReturn::ArgumentProblem(Ret::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Args::ATTR_NAME_KEK_NAME, result);
        return result;
    }
    // Local keys need no key manager. For remote ones a failed check turns the result false, which
    // skips the naming below and returns that failure to the caller.
    if (!local)
        encryption.CheckRMGPStatus(result);
    if (result)
        encryption.SetKEKName(name.text(), local, result);
    return result;
}

} // namespace Operations
