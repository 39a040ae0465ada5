#include "operations/encryption/logins/WriteSetEncryptionBootPassword.h"

#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/encryption/arguments/EncryptionCapability.h"
#include "operations/encryption/arguments/EncryptionRoleVocabulary.h"
#include "operations/encryption/arguments/EncryptionSetupVocabulary.h"
#include "operations/encryption/arguments/EncryptionVisitChecks.h"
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
namespace Roles = Interface::ConfigMod::EncryptionRoles;
namespace Setup = Interface::ConfigMod::EncryptionSetup;
namespace Ret = Interface::KAVUMod::OperationReturn;

class WriteSetEncryptionBootPasswordFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        if (!device)
            return Core::FilterReturn();
        FilterChain chain(device);
        chain.apply(FilterEncryptionCheckControllerOneButtonMode())
            .apply(FilterEncryptionStatusWithCryptoPasswordSetAndLoggedIn())
            .test([&] {
                return device->hasAttributeAndIs(Ctl::ATTR_NAME_ENCRYPTION_ENABLED, "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE");
            },
                  Setup::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE)
            .privilege(Encryption::CAN_SET_CHANGE_REMOVE_BOOT_PASSWORD)
            .apply(FilterEncryptionCheckControllerLockout());
        // Asked whatever was found before: its reason replaces an earlier
        // one, whose comment and advice stay.
        Core::FilterReturn result = chain.result();
        if (device->hasAttributeAndIs(Ctl::ATTR_NAME_ENCRYPTION_HAS_SUSPENDED_BOOT_PASSWORD,
                                      "ATTR_VALUE_ENCRYPTION_HAS_SUSPENDED_BOOT_PASSWORD_TRUE"))
            result = Setup::ATTR_VALUE_UNAVAILABLE_REASON_HAS_SUSPENDED_BOOT_PASSWORD;
        return result;
    }
};

} // namespace

std::string WriteSetEncryptionBootPassword::nameImpl() const
{
    return Interface::ConfigMod::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_BOOT_PASSWORD;
}

Common::shared_ptr<Core::Filter> WriteSetEncryptionBootPassword::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteSetEncryptionBootPasswordFilter>());
}

Common::shared_ptr<Core::Capability> WriteSetEncryptionBootPassword::getCapabilityPtr(Common::shared_ptr<Core::Device>)
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    root->Subscribe(EncryptionCapability::openTextClass(Setup::ATTR_NAME_NEW_PASSWORD, "32", "8"));
    return root;
}

Core::OperationReturn WriteSetEncryptionBootPassword::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result(Ret::ATTR_VALUE_STATUS_SUCCESS);
    std::string password;
    if (!EncryptionLogin::takeSecret(*this, Setup::ATTR_NAME_NEW_PASSWORD, password)) {
        DeviceCommandReturn::ArgumentProblem(Ret::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Setup::ATTR_NAME_NEW_PASSWORD,
                                             result);
        return result;
    }
    Encryption encryption(controller);
    if (!encryption.CheckTimeoutNotExpired())
        EncryptionVisit::failWith(result, Roles::ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_TIMEOUT);
    if (result)
        EncryptionVisit::refusedInVisit(WriteSetEncryptionBootPasswordFilter().applyImpl(controller.getDevicePtr()),
                                        result);
    if (result)
        encryption.SetBootPassword(password, result);
    wipeSecret(password);
    return result;
}

} // namespace Operations
