#include "operations/encryption/logins/WriteSetEncryptionResetRoles.h"

#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/encryption/arguments/EncryptionVisitChecks.h"
#include "operations/encryption/logins/RoleServicesFilter.h"
#include "schema/encryption/Encryption.h"

namespace Operations {

namespace {

Core::FilterReturn resetRolesAvailability(const Common::shared_ptr<Core::Device>& controller)
{
    return RoleServices::availability(controller, nullptr, Encryption::CAN_RESTORE_DEFAULTS);
}

class WriteSetEncryptionResetRolesFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        return resetRolesAvailability(device);
    }
};

} // namespace

std::string WriteSetEncryptionResetRoles::nameImpl() const
{
    return Interface::ConfigMod::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_RESET_ROLES;
}

Common::shared_ptr<Core::Filter> WriteSetEncryptionResetRoles::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteSetEncryptionResetRolesFilter>());
}

Common::shared_ptr<Core::Capability> WriteSetEncryptionResetRoles::getCapabilityPtr(Common::shared_ptr<Core::Device>)
{
    return Common::shared_ptr<Core::Capability>(new Core::Capability());
}

Core::OperationReturn WriteSetEncryptionResetRoles::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result;
    if (EncryptionVisit::refusedInVisit(resetRolesAvailability(controller.getDevicePtr()), result))
        return result;
    Encryption(controller).ResetRoles(result);
    return result;
}

} // namespace Operations
