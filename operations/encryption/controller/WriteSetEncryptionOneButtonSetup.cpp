#include "operations/encryption/controller/WriteSetEncryptionOneButtonSetup.h"

#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/encryption/arguments/EncryptionVisitChecks.h"
#include "operations/encryption/arguments/OneButtonSetupVocabulary.h"
#include "operations/info/policy/PolicyCapability.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/encryption/Encryption.h"
#include "schema/filters/FilterChain.h"
#include "schema/encryption/FilterEncryptionCheckControllerLockout.h"
#include "schema/encryption/FilterEncryptionStatus.h"

namespace Operations {

namespace {

namespace Ctl = Interface::StorageMod::ArrayController;
namespace Args = Interface::ConfigMod::Encryption;
namespace Ret = Interface::KAVUMod::OperationReturn;

constexpr const char* NotLoggedIn = "ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_NOT_LOGGED_IN";
constexpr const char* NoRandomValue = "ATTR_VALUE_OPERATION_FAILURE_REASON_UNKNOWN_ERROR";

class WriteSetEncryptionOneButtonSetupFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        if (!device)
            return Core::FilterReturn();
        FilterChain chain(device);
        chain.apply(FilterEncryptionStatus())
            .test([&] {
                return !device->hasAttributeAndIs(Ctl::ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET,
                                                  "ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_TRUE");
            },
                  "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_ENABLED")
            .apply(FilterEncryptionCheckControllerLockout());
        return chain.result();
    }
};

} // namespace

std::string WriteSetEncryptionOneButtonSetup::nameImpl() const
{
    return Interface::ConfigMod::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_ONE_BUTTON_SETUP;
}

Common::shared_ptr<Core::Filter> WriteSetEncryptionOneButtonSetup::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteSetEncryptionOneButtonSetupFilter>());
}

Common::shared_ptr<Core::Capability>
WriteSetEncryptionOneButtonSetup::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    if (!device || createVolumeList(device).empty() ||
        device->hasAttributeAndIs(Ctl::ATTR_NAME_ADAPTER_TYPE, Ctl::ATTR_VALUE_ADAPTER_TYPE_OSTQUIN))
        return root;
    Common::shared_ptr<Core::Capability> encode = PolicyCapability::closedStringClass(Args::ATTR_NAME_ENCRYPTION_ENCODE_DATA);
    PolicyCapability::addInstance(*encode, Args::ATTR_VALUE_ENCRYPTION_ENCODE_DATA_TRUE, true, false);
    PolicyCapability::addInstance(*encode, Args::ATTR_VALUE_ENCRYPTION_ENCODE_DATA_FALSE, false, false);
    root->Subscribe(encode);
    return root;
}

void WriteSetEncryptionOneButtonSetup::EnableOneButton(Encryption& encryption, Schema::ArrayController&,
                                                       Core::OperationReturn& result)
{
    std::string keyName = generateRandomKeyname();
    std::string password = generateRandomPassword();
    std::string question = Schema::ArrayController::WriteSetEncryptionOneButtonSetupQuestion;
    std::string answer = generateRandomAnswer();
    // A source that cannot deliver leaves nothing sent.
    if (result && (keyName.empty() || password.empty() || answer.empty()))
        EncryptionVisit::failWith(result, NoRandomValue);

    if (result) {
        encryption.SetPassword(Encryption::CRYPTO_OFFICER, Encryption::CRYPTO_OFFICER, password, true, result);
        // The later steps carry the new login's password; without the login
        // they would go out with none.
        if (result && !encryption.IsLoggedIn(Encryption::CRYPTO_OFFICER))
            EncryptionVisit::failWith(result, NotLoggedIn);
    }
    if (result)
        encryption.SetRecoveryParams(question, answer, result);
    if (result)
        encryption.SetKEKName(keyName, true, result);
    if (result)
        encryption.SetMode(false, false, true, true, result);
    if (result)
        encryption.LockFirmware(false, result);

    wipeSecret(keyName);
    wipeSecret(password);
    wipeSecret(answer);
}

Core::OperationReturn WriteSetEncryptionOneButtonSetup::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result(Ret::ATTR_VALUE_STATUS_SUCCESS);
    // A misspelt encode-data text is refused before the controller is
    // touched: found after the setup, it would cost a factory reset.
    const bool encode = hasArgument(Args::ATTR_NAME_ENCRYPTION_ENCODE_DATA);
    std::string encodeText;
    if (encode && !EncryptionVisit::closedArgument(*this, Args::ATTR_NAME_ENCRYPTION_ENCODE_DATA,
                                                   {Args::ATTR_VALUE_ENCRYPTION_ENCODE_DATA_TRUE,
                                                    Args::ATTR_VALUE_ENCRYPTION_ENCODE_DATA_FALSE},
                                                   encodeText, result))
        return result;
    if (EncryptionVisit::refusedInVisit(WriteSetEncryptionOneButtonSetupFilter().applyImpl(controller.getDevicePtr()),
                                        result))
        return result;

    Encryption encryption(controller);
    EnableOneButton(encryption, controller, result);
    if (!result) {
        // Only a setup this run began is undone; its own outcome is not
        // what the caller asked about.
        Core::OperationReturn reset(Ret::ATTR_VALUE_STATUS_SUCCESS);
        encryption.ReturnToFactoryMode(std::string(), reset);
    } else if (encode) {
        // A failed encoding keeps the setup: a factory reset would drop the
        // keys of the logical drives already being encrypted.
        encodeData(controller, encodeText, result);
    }
    encryption.Logout();
    return result;
}

} // namespace Operations
