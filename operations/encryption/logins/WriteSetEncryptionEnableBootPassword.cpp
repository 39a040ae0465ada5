#include "operations/encryption/logins/WriteSetEncryptionEnableBootPassword.h"

#include "core/filters/Filter.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/encryption/logins/BootPasswordState.h"
#include "operations/encryption/arguments/EncryptionOperationVocabulary.h"
#include "operations/encryption/arguments/EncryptionVisitChecks.h"
#include "operations/info/policy/PolicyCapability.h"
#include "schema/encryption/Encryption.h"
#include "schema/filters/FilterChain.h"
#include "schema/encryption/FilterEncryptionCheckControllerLockout.h"

namespace Operations {

namespace {

namespace Args = Interface::ConfigMod::Encryption;

constexpr const char* Suspend = Args::ATTR_VALUE_ENCRYPTION_BOOT_PASSWORD_ACTION_SUSPEND;
constexpr const char* Resume = Args::ATTR_VALUE_ENCRYPTION_BOOT_PASSWORD_ACTION_RESUME;

class WriteSetEncryptionEnableBootPasswordFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        if (!device)
            return Core::FilterReturn();
        FilterChain chain(device);
        BootPasswordState::firstSteps(chain);
        chain.privilege(Encryption::CAN_SUSPEND_RESUME_BOOT_PASSWORD)
            .apply(FilterEncryptionCheckControllerLockout());
        return chain.result();
    }
};

// The one action that applies to the controller now.
const char* offeredAction(const Core::Device& controller)
{
    return BootPasswordState::isSuspended(controller) ? Resume : Suspend;
}

} // namespace

std::string WriteSetEncryptionEnableBootPassword::nameImpl() const
{
    return Interface::ConfigMod::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_BOOT_PASSWORD_STATE;
}

Common::shared_ptr<Core::Filter> WriteSetEncryptionEnableBootPassword::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteSetEncryptionEnableBootPasswordFilter>());
}

Common::shared_ptr<Core::Capability>
WriteSetEncryptionEnableBootPassword::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    Common::shared_ptr<Core::Capability> action =
        PolicyCapability::closedStringClass(Args::ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_ACTION);
    PolicyCapability::addInstance(*action, device ? offeredAction(*device) : Suspend, true, false);
    root->Subscribe(action);
    return root;
}

Core::OperationReturn WriteSetEncryptionEnableBootPassword::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result;
    std::string action;
    // Of the two actions only the one that applies now is taken (resume
    // while the password is suspended, else suspend), as the capability
    // offers it; any other text is refused.
    if (!EncryptionVisit::closedArgument(*this, Args::ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_ACTION,
                                         {offeredAction(controller)}, action, result))
        return result;
    if (EncryptionVisit::refusedInVisit(
            WriteSetEncryptionEnableBootPasswordFilter().applyImpl(controller.getDevicePtr()), result))
        return result;
    Encryption encryption(controller);
    encryption.ModifyBootPasswordState(action == Resume ? Encryption::BOOT_PWD_RESUME : Encryption::BOOT_PWD_SUSPEND,
                                       result);
    return result;
}

} // namespace Operations
