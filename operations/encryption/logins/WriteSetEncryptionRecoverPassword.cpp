/*
 * Replaces the crypto-officer password by means of the recovery answer, without a login. The
 * filter first checks the controller's setup and stored attributes, then the login attempts, and
 * last that no live login exists. The visit removes both secrets from the arguments, reports
 * missing ones, asks the filter again and only then hands both to the Encryption object. Each
 * stage runs only while the result is still a success, and all paths end in the two wipes.
 */
#include "operations/encryption/logins/WriteSetEncryptionRecoverPassword.h"

#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/encryption/arguments/EncryptionCapability.h"
#include "operations/encryption/arguments/EncryptionSetupVocabulary.h"
#include "operations/encryption/arguments/EncryptionVisitChecks.h"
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
namespace Setup = Interface::ConfigMod::EncryptionSetup;
namespace Ret = Interface::KAVUMod::OperationReturn;

class WriteSetEncryptionRecoverPasswordFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        // Must precede the chain, whose tests read attributes through this pointer.
        if (!device)
            return Core::FilterReturn();
        FilterChain chain(device);
        // Recovery makes sense only where there is a password to replace and a stored question to
        // answer, so both attributes must carry their TRUE value. Each test has its own reason,
        // which tells the caller which of the two is lacking.
        chain.apply(FilterEncryptionCheckControllerOneButtonMode())
            .apply(FilterEncryptionStatus())
            .test(
                [&] {
                    return device->hasAttributeAndIs(Ctl::ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET,
                                                     "ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_TRUE");
                },
                Setup::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NO_PASSWORD_SET)
            .test(
                [&] {
                    return device->hasAttributeAndIs(Ctl::ATTR_NAME_ENCRYPTION_RECOVERY_PARAMS_SET,
                                                     "ATTR_VALUE_ENCRYPTION_RECOVERY_PARAMS_SET_TRUE");
                },
                Setup::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NO_RECOVERY_QUESTION_SET);
        // Copied out of the chain so that the attempts check can overwrite the reason; a second
        // chain then carries on from this value with the login test.
        Core::FilterReturn found = chain.result();
        Encryption encryption(device);
        // Asked whatever was found before: its reason replaces an earlier
        // one, whose comment and advice stay.
        if (encryption.ExceededLoginAttempts(Encryption::CRYPTO_OFFICER))
            found = Setup::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOGIN_ATTEMPTS_EXCEEDED;
        // An expired login passes; asking marks the login status timed out.
        return FilterChain(device, found)
            .test([&] { return !(encryption.IsLoggedIn() && encryption.CheckTimeoutNotExpired()); },
                  Setup::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOGGED_IN)
            .result();
    }
};

} // namespace

std::string WriteSetEncryptionRecoverPassword::nameImpl() const
{
    return Interface::ConfigMod::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_RECOVER_PASSWORD;
}

Common::shared_ptr<Core::Filter> WriteSetEncryptionRecoverPassword::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteSetEncryptionRecoverPasswordFilter>());
}

// The device is not used: the same two arguments are published for whichever controller is asked
// about.
Common::shared_ptr<Core::Capability> WriteSetEncryptionRecoverPassword::getCapabilityPtr(Common::shared_ptr<Core::Device>)
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    // Lengths are given longest first: 64, then 16. They only describe the argument, as the visit
    // does not measure the answer or the password.
    root->Subscribe(EncryptionCapability::openTextClass(Setup::ATTR_NAME_ENCRYPTION_RECOVERY_ANSWER, "64", "16"));
    root->Subscribe(EncryptionCapability::openTextClass(Setup::ATTR_NAME_NEW_PASSWORD, "16", "8"));
    return root;
}

Core::OperationReturn WriteSetEncryptionRecoverPassword::visit(Schema::ArrayController& controller)
{
    // Starts as a success because the stages below test it to decide whether to go on.
    Core::OperationReturn result(Ret::ATTR_VALUE_STATUS_SUCCESS);
    // Both secrets leave the argument list before anything else is asked.
    std::string password;
    std::string answer;
    const bool passwordGiven = EncryptionLogin::takeSecret(*this, Setup::ATTR_NAME_NEW_PASSWORD, password);
    // Taken even when the password was missing, so that a failed call does not leave the answer
    // behind in the arguments.
    const bool answerGiven = EncryptionLogin::takeSecret(*this, Setup::ATTR_NAME_ENCRYPTION_RECOVERY_ANSWER, answer);
    // Both are asked, so with both missing the answer is the one named.
    if (!passwordGiven)
        DeviceCommandReturn::ArgumentProblem(Ret::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Setup::ATTR_NAME_NEW_PASSWORD, result);
    if (!answerGiven)
        DeviceCommandReturn::ArgumentProblem(Ret::ATTR_VALUE_STATUS_ARGUMENT_MISSING,
                                             Setup::ATTR_NAME_ENCRYPTION_RECOVERY_ANSWER, result);
    // Repeats the full filter, so a login opened or attempts used up since the offer still stop
    // the recovery. It is skipped when an argument is missing, which keeps that error in the
    // result.
    if (result)
        EncryptionVisit::refusedInVisit(WriteSetEncryptionRecoverPasswordFilter().applyImpl(controller.getDevicePtr()),
                                        result);
    if (result) {
        Encryption encryption(controller);
        encryption.RecoverPassword(password, answer, result);
    }
    // Neither wipe depends on the result, and there is no return between taking the secrets and
    // this point. An early return added above would need both wipes of its own.
    wipeSecret(password);
    wipeSecret(answer);
    return result;
}

} // namespace Operations
