#include "operations/encryption/volumes/WriteSetEncryptionUnlockVolumes.h"

#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/encryption/arguments/EncryptionCapability.h"
#include "operations/encryption/arguments/EncryptionVisitChecks.h"
#include "schema/filters/ControllerStatusFilters.h"
#include "schema/encryption/Encryption.h"
#include "schema/filters/FilterChain.h"
#include "schema/encryption/FilterEncryptionCheckControllerOneButtonMode.h"
#include "schema/encryption/FilterEncryptionStatus.h"
#include "core/filters/FilterRefusal.h"

namespace Operations {

namespace {

constexpr const char* BootPassword = "ATTR_NAME_ENCRYPTION_BOOT_PASSWORD";

class WriteSetEncryptionUnlockVolumeFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        return WriteSetEncryptionUnlockVolumes::availability(device);
    }
};

} // namespace

std::string WriteSetEncryptionUnlockVolumes::nameImpl() const
{
    return Interface::ConfigMod::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_UNLOCK_VOLUMES;
}

Common::shared_ptr<Core::Filter> WriteSetEncryptionUnlockVolumes::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteSetEncryptionUnlockVolumeFilter>());
}

Core::FilterReturn WriteSetEncryptionUnlockVolumes::availability(Common::shared_ptr<Core::Device> device)
{
    if (!device)
        return Core::FilterReturn();
    Encryption encryption(device);
    FilterChain chain(device);
    chain.apply(FilterEncryptionCheckControllerOneButtonMode())
        .apply(FilterEncryptionStatus())
        .test([&device] { return device->hasAttributeAndIs("ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"); },
              "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE")
        .apply(FilterControllerStatusNoEncryptionLockoutCheck())
        .test([&device] {
            return device->hasAttributeAndIs("ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED",
                                             "ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_TRUE");
        }, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_VOLUMES_NOT_LOCKED")
        // No role right is needed.
        .privilege(Encryption::NO_CAPABILITY)
        .test([&encryption] { return !encryption.ExceededUnlockVolumeAttempts(); },
              "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_VOLUME_UNLOCK_ATTEMPTS_EXCEEDED");
    return chain.result();
}

Common::shared_ptr<Core::Capability> WriteSetEncryptionUnlockVolumes::getCapabilityPtr(Common::shared_ptr<Core::Device>)
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    root->Subscribe(EncryptionCapability::openTextClass(BootPassword, "32", "8"));
    return root;
}

Core::OperationReturn WriteSetEncryptionUnlockVolumes::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result;
    std::string password;
    if (!EncryptionVisit::requiredArgument(*this, BootPassword, password, result))
        return result;
    // The password leaves the argument list at once.
    WipeArgument(BootPassword);
    if (!refusedByFilter(availability(controller.getDevicePtr()), result)) {
        Encryption encryption(controller);
        encryption.UnlockLogicalUnits(password, result);
    }
    wipeSecret(password);
    return result;
}

} // namespace Operations
