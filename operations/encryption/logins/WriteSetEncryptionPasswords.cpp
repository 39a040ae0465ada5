/*
 * Sets or changes the password of an encryption role, with the login state deciding what is
 * allowed. The filter asks for different rights depending on whether nobody, the crypto officer or
 * the user is logged in. The visit takes the new password out of the arguments, checks it against
 * the password rules, works out the acting and the target role, and asks the filter once more
 * before the request is made. From the rule check on, a failure recorded in the result makes the
 * later steps fall through to the final wipe.
 */
#include "operations/encryption/logins/WriteSetEncryptionPasswords.h"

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
#include "schema/filters/FilterChain.h"
#include "schema/encryption/FilterEncryptionCheckControllerOneButtonMode.h"
#include "schema/encryption/FilterEncryptionStatus.h"

namespace Operations {

namespace {

namespace Ctl = Interface::StorageMod::ArrayController;
namespace Roles = Interface::ConfigMod::EncryptionRoles;
namespace Setup = Interface::ConfigMod::EncryptionSetup;
namespace Ret = Interface::KAVUMod::OperationReturn;

constexpr const char* PasswordSetTrue = "ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_TRUE";
constexpr const char* PasswordSetFalse = "ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_FALSE";

class WriteSetEncryptionPasswordsFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        // With no device there is nothing to ask, so a default return is given before the chain or
        // the Encryption object is built.
        if (!device)
            return Core::FilterReturn();
        const Core::Device& controller = *device;
        FilterChain chain(device);
        chain.apply(FilterEncryptionCheckControllerOneButtonMode()).apply(FilterEncryptionStatus());
        Encryption encryption(device);
        // Without a login the password-set attribute decides. While no crypto-officer password
        // exists, the right to set one is asked; once one exists, the constant false test refuses
        // with the reason that a login is needed.
        if (chain.result() && !encryption.IsLoggedIn()) {
            // The first crypto-officer password needs no login, only the
            // right the controller grants nobody in particular.
            if (controller.hasAttributeAndIs(Ctl::ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET, PasswordSetFalse))
                chain.privilege(Encryption::CAN_SET_PASSWORD);
            else if (controller.hasAttributeAndIs(Ctl::ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET, PasswordSetTrue))
                chain.test([] { return false; }, Setup::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NEEDS_LOGIN);
        }
        // The right asked follows the role that is logged in, not the role whose password will
        // change, because the filter sees only the device and no arguments.
        if (chain.result() && encryption.IsLoggedIn(Encryption::CRYPTO_OFFICER))
            chain.privilege(Encryption::CAN_CHANGE_CRYPTO_PASSWORD);
        if (chain.result() && encryption.IsLoggedIn(Encryption::USER))
            chain.privilege(Encryption::CAN_CHANGE_USER_PASSWORD);
        // Comes last and only while everything before has passed, so a missing right is reported
        // ahead of an expired login.
        if (chain.result() && encryption.IsLoggedIn())
            chain.test([&] { return encryption.CheckTimeoutNotExpired(); },
                       Setup::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOGIN_TIMEOUT);
        return chain.result();
    }
};

} // namespace

std::string WriteSetEncryptionPasswords::nameImpl() const
{
    return Interface::ConfigMod::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_PASSWORDS;
}

Common::shared_ptr<Core::Filter> WriteSetEncryptionPasswords::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteSetEncryptionPasswordsFilter>());
}

Common::shared_ptr<Core::Capability>
WriteSetEncryptionPasswords::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    Encryption encryption(device);
    // The device may be null here, so it is tested before its attribute is read.
    const bool passwordSet =
        device && device->hasAttributeAndIs(Ctl::ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET, PasswordSetTrue);
    const bool cryptoIn = encryption.IsLoggedIn(Encryption::CRYPTO_OFFICER);
    // A logged-in user gets no role choice; the visit then takes the user as the target by
    // default.
    if (!encryption.IsLoggedIn(Encryption::USER)) {
        Common::shared_ptr<Core::Capability> role =
            PolicyCapability::closedStringClass(Setup::ATTR_NAME_ENCRYPTION_ROLE_TO_CHANGE);
        PolicyCapability::addInstance(*role, Setup::ATTR_VALUE_ENCRYPTION_ROLE_TO_CHANGE_CRYPTO, true, cryptoIn);
        // Changing the user's password needs an existing crypto-officer password and that
        // officer's login, so the choice is left out unless both hold.
        if (passwordSet && cryptoIn)
            PolicyCapability::addInstance(*role, Setup::ATTR_VALUE_ENCRYPTION_ROLE_TO_CHANGE_USER, false, false);
        root->Subscribe(role);
    }
    // The longest length is passed before the shortest: 16, then 8.
    root->Subscribe(EncryptionCapability::openTextClass(Setup::ATTR_NAME_NEW_PASSWORD, "16", "8"));
    return root;
}

Core::OperationReturn WriteSetEncryptionPasswords::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result(Ret::ATTR_VALUE_STATUS_SUCCESS);
    std::string password;
    // Taking the secret comes first, so no later failure can leave it in the argument list.
    if (!EncryptionLogin::takeSecret(*this, Setup::ATTR_NAME_NEW_PASSWORD, password)) {
        DeviceCommandReturn::ArgumentProblem(Ret::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Setup::ATTR_NAME_NEW_PASSWORD,
                                             result);
        return result;
    }
    if (!Encryption::CheckPassword(password)) {
        // This path returns early and never reaches the wipe at the end, so it needs its own.
        wipeSecret(password);
        EncryptionVisit::failWith(result, Roles::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_PASSWORD);
        return result;
    }

    Encryption encryption(controller);
    // Falls back to the crypto officer when nobody is logged in, which is the case of setting the
    // first password.
    const Encryption::eRole acting = encryption.IsLoggedIn(Encryption::USER) ? Encryption::USER : Encryption::CRYPTO_OFFICER;
    Encryption::eRole target = acting;
    // Only a logged-in user may leave the role out; for anyone else a missing role is an error,
    // not a silent change of the crypto officer's password.
    if (acting != Encryption::USER && !hasArgument(Setup::ATTR_NAME_ENCRYPTION_ROLE_TO_CHANGE))
        DeviceCommandReturn::ArgumentProblem(Ret::ATTR_VALUE_STATUS_ARGUMENT_MISSING,
                                             Setup::ATTR_NAME_ENCRYPTION_ROLE_TO_CHANGE, result);
    // A value that is neither of the two known ones fails instead of falling back to the acting
    // role. For example, a crypto officer naming the user gives acting CRYPTO_OFFICER and target
    // USER.
    if (result && hasArgument(Setup::ATTR_NAME_ENCRYPTION_ROLE_TO_CHANGE)) {
        if (hasArgumentAndIs(Setup::ATTR_NAME_ENCRYPTION_ROLE_TO_CHANGE, Setup::ATTR_VALUE_ENCRYPTION_ROLE_TO_CHANGE_USER))
            target = Encryption::USER;
        else if (hasArgumentAndIs(Setup::ATTR_NAME_ENCRYPTION_ROLE_TO_CHANGE,
                                  Setup::ATTR_VALUE_ENCRYPTION_ROLE_TO_CHANGE_CRYPTO))
            target = Encryption::CRYPTO_OFFICER;
        else
            EncryptionVisit::failWith(result, Setup::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_ARGUMENT);
    }
    // Asked after the argument checks, so a bad argument is reported before an unavailable
    // operation. A refusal lands in the result and blocks the request below.
    if (result)
        EncryptionVisit::refusedInVisit(WriteSetEncryptionPasswordsFilter().applyImpl(controller.getDevicePtr()),
                                        result);
    // The fourth argument is true only when a role changes its own password, since its held login
    // would otherwise keep the old one. For an officer changing the user's password it is false.
    if (result)
        encryption.SetPassword(acting, target, password, acting == target, result);
    // The refused and failed paths since the rule check meet here too; a new early return above
    // would have to wipe the password itself.
    wipeSecret(password);
    return result;
}

} // namespace Operations
