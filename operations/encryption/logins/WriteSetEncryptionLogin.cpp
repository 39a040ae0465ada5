#include "operations/encryption/logins/WriteSetEncryptionLogin.h"

#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/encryption/arguments/EncryptionCapability.h"
#include "operations/encryption/arguments/EncryptionRoleVocabulary.h"
#include "operations/encryption/arguments/EncryptionSetupVocabulary.h"
#include "operations/encryption/arguments/EncryptionVisitChecks.h"
#include "operations/info/policy/PolicyCapability.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/encryption/Encryption.h"
#include "schema/encryption/EncryptionLogin.h"
#include "schema/encryption/FilterEncryptionCheckControllerOneButtonMode.h"
#include "schema/encryption/FilterEncryptionStatus.h"
#include "schema/filters/FilterChain.h"

namespace Operations {

namespace {

namespace Ctl = Interface::StorageMod::ArrayController;
namespace Roles = Interface::ConfigMod::EncryptionRoles;
namespace Setup = Interface::ConfigMod::EncryptionSetup;
namespace Ret = Interface::KAVUMod::OperationReturn;

class WriteSetEncryptionLoginFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        if (!device)
            return Core::FilterReturn();
        FilterChain chain(device);
        chain.apply(FilterEncryptionCheckControllerOneButtonMode())
            .apply(FilterEncryptionStatus())
            .test(
                [&] {
                    return !device->hasAttributeAndIs(Ctl::ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET,
                                                      "ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_FALSE");
                },
                Setup::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NO_PASSWORD_SET);
        Encryption encryption(device);
        // An expired login leaves the operation offered; asking marks the
        // controller's login status as timed out.
        chain.test([&] { return !(encryption.IsLoggedIn() && encryption.CheckTimeoutNotExpired()); },
                   Setup::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_ALREADY_LOGGED_IN);
        Core::FilterReturn result = chain.result();
        // Asked whatever was found before: its reason replaces an earlier
        // one, whose comment and advice stay.
        if (encryption.ExceededLoginAttempts(Encryption::CRYPTO_OFFICER) &&
            encryption.ExceededLoginAttempts(Encryption::USER))
            result = Setup::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOGIN_ATTEMPTS_EXCEEDED;
        return result;
    }
};

} // namespace

std::string WriteSetEncryptionLogin::nameImpl() const
{
    return Interface::ConfigMod::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_LOGIN;
}

Common::shared_ptr<Core::Filter> WriteSetEncryptionLogin::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteSetEncryptionLoginFilter>());
}

Common::shared_ptr<Core::Capability> WriteSetEncryptionLogin::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    Common::shared_ptr<Core::Capability> role = PolicyCapability::closedStringClass(Roles::ATTR_NAME_ENCRYPTION_MYROLE);
    PolicyCapability::addInstance(*role, Roles::ATTR_VALUE_ENCRYPTION_MYROLE_CRYPTO, true, false);
    if (device && device->hasAttributeAndIs(Ctl::ATTR_NAME_ENCRYPTION_USER_PASSWORD_SET,
                                            "ATTR_VALUE_ENCRYPTION_USER_PASSWORD_SET_TRUE"))
        PolicyCapability::addInstance(*role, Roles::ATTR_VALUE_ENCRYPTION_MYROLE_USER, false, false);
    root->Subscribe(role);
    root->Subscribe(EncryptionCapability::openTextClass(Setup::ATTR_NAME_CURRENT_PASSWORD, "16", "8"));
    return root;
}

Core::OperationReturn WriteSetEncryptionLogin::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result(Ret::ATTR_VALUE_STATUS_SUCCESS);
    // Out of the argument list before anything else, so no later dump of
    // the arguments holds it.
    std::string password;
    const bool passwordGiven = EncryptionLogin::takeSecret(*this, Setup::ATTR_NAME_CURRENT_PASSWORD, password);

    // Both are asked, so with both missing the password is the one named.
    if (!hasArgument(Roles::ATTR_NAME_ENCRYPTION_MYROLE))
        DeviceCommandReturn::ArgumentProblem(Ret::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Roles::ATTR_NAME_ENCRYPTION_MYROLE,
                                             result);
    if (!passwordGiven)
        DeviceCommandReturn::ArgumentProblem(Ret::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Setup::ATTR_NAME_CURRENT_PASSWORD,
                                             result);
    // A misspelt role would try the password as the crypto officer's and
    // spend one of that role's attempts: refused, nothing sent.
    std::string roleText;
    if (result)
        EncryptionVisit::closedArgument(*this, Roles::ATTR_NAME_ENCRYPTION_MYROLE,
                                        {Roles::ATTR_VALUE_ENCRYPTION_MYROLE_CRYPTO, Roles::ATTR_VALUE_ENCRYPTION_MYROLE_USER},
                                        roleText, result);
    if (result)
        EncryptionVisit::refusedInVisit(WriteSetEncryptionLoginFilter().applyImpl(controller.getDevicePtr()), result);
    if (!result) {
        wipeSecret(password);
        return result;
    }

    const Encryption::eRole role =
        roleText == Roles::ATTR_VALUE_ENCRYPTION_MYROLE_USER ? Encryption::USER : Encryption::CRYPTO_OFFICER;
    Encryption encryption(controller);
    if (encryption.ExceededLoginAttempts(role))
        EncryptionVisit::failWith(result, Roles::ATTR_VALUE_OPERATION_FAILURE_REASON_LOGIN_ATTEMPTS_EXCEEDED);
    else if (!encryption.Login(role, password))
        EncryptionVisit::failWith(result, Roles::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_PASSWORD);
    wipeSecret(password);
    return result;
}

} // namespace Operations
