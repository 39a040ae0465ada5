#include "operations/encryption/logins/WriteSetEncryptionRemoveBootPassword.h"

#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/encryption/logins/BootPasswordState.h"
#include "operations/encryption/arguments/EncryptionVisitChecks.h"
#include "schema/encryption/Encryption.h"
#include "schema/filters/FilterChain.h"

namespace Operations {

namespace {

// No lock-out test: a controller locked for want of its boot password can
// still have the password removed.
class WriteSetEncryptionEnableBootPasswordFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        if (!device)
            return Core::FilterReturn();
        FilterChain chain(device);
        BootPasswordState::firstSteps(chain);
        chain.test([&] { return !BootPasswordState::isSuspended(*device); }, BootPasswordState::NotApplicable)
            .privilege(Encryption::CAN_REMOVE_BOOT_PASSWORD);
        return chain.result();
    }
};

} // namespace

std::string WriteSetEncryptionRemoveBootPassword::nameImpl() const
{
    return Interface::ConfigMod::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_BOOT_PASSWORD_REMOVE;
}

Common::shared_ptr<Core::Filter> WriteSetEncryptionRemoveBootPassword::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteSetEncryptionEnableBootPasswordFilter>());
}

Common::shared_ptr<Core::Capability> WriteSetEncryptionRemoveBootPassword::getCapabilityPtr(Common::shared_ptr<Core::Device>)
{
    return Common::shared_ptr<Core::Capability>(new Core::Capability());
}

Core::OperationReturn WriteSetEncryptionRemoveBootPassword::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result;
    if (EncryptionVisit::refusedInVisit(
            WriteSetEncryptionEnableBootPasswordFilter().applyImpl(controller.getDevicePtr()), result))
        return result;
    Encryption encryption(controller);
    encryption.ModifyBootPasswordState(Encryption::BOOT_PWD_REMOVE, result);
    return result;
}

} // namespace Operations
