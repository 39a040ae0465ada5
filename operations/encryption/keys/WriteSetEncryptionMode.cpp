#include "operations/encryption/keys/WriteSetEncryptionMode.h"

#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/encryption/volumes/EncryptionLogicalDriveScan.h"
#include "operations/encryption/arguments/EncryptionOperationVocabulary.h"
#include "operations/encryption/arguments/EncryptionSetupVocabulary.h"
#include "operations/encryption/arguments/EncryptionVisitChecks.h"
#include "operations/encryption/arguments/OneButtonSetupVocabulary.h"
#include "operations/encryption/controller/WriteSetEncryptionOneButtonSetup.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/encryption/Encryption.h"
#include "schema/filters/FilterChain.h"
#include "schema/encryption/FilterEncryptionCheckControllerLockout.h"
#include "schema/encryption/FilterEncryptionCheckControllerOneButtonMode.h"
#include "schema/encryption/FilterEncryptionStatus.h"

namespace Operations {

namespace {

namespace Ctl = Interface::StorageMod::ArrayController;
namespace Setup = Interface::ConfigMod::EncryptionSetup;
namespace OneButton = Interface::ConfigMod::Encryption;
namespace Ret = Interface::KAVUMod::OperationReturn;

class WriteSetEncryptionModeFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        if (!device)
            return Core::FilterReturn();
        FilterChain chain(device);
        chain.apply(FilterEncryptionCheckControllerOneButtonMode()).apply(FilterEncryptionStatus());
        // A first setup needs no login.
        if (chain.result() && device->hasAttributeAndIs(Ctl::ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET,
                                                        "ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_TRUE")) {
            Encryption encryption(device);
            chain.test([&] { return encryption.IsLoggedIn(); }, Setup::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NEEDS_LOGIN)
                .test([&] { return encryption.CheckTimeoutNotExpired(); },
                      Setup::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOGIN_TIMEOUT)
                .privilege(Encryption::CAN_SET_MODE);
        }
        if (chain.result())
            chain.test([&] { return !scanEncryptionLogicalDrives(device).transforming; },
                       Setup::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING);
        chain.apply(FilterEncryptionCheckControllerLockout());
        return chain.result();
    }
};

} // namespace

std::string WriteSetEncryptionMode::nameImpl() const
{
    return Interface::ConfigMod::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_MODE;
}

Common::shared_ptr<Core::Filter> WriteSetEncryptionMode::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteSetEncryptionModeFilter>());
}

Core::OperationReturn WriteSetEncryptionMode::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result(Ret::ATTR_VALUE_STATUS_SUCCESS);
    if (EncryptionVisit::refusedInVisit(WriteSetEncryptionModeFilter().applyImpl(controller.getDevicePtr()), result)) {
        // Nothing of the request is kept in the arguments, even refused.
        WipeArgument(Setup::ATTR_NAME_NEW_PASSWORD);
        WipeArgument(OneButton::ATTR_NAME_KEK_NAME);
        return result;
    }
    Encryption encryption(controller);
    if (hasArgumentAndIs(Setup::ATTR_NAME_ENCRYPTION_SETUP_TYPE, Setup::ATTR_VALUE_ENCRYPTION_SETUP_TYPE_AUTO))
        oneButtonSetup(controller, encryption, result);
    else
        manualSetup(controller, encryption, result);
    return result;
}

void WriteSetEncryptionMode::oneButtonSetup(Schema::ArrayController& controller, Encryption& encryption,
                                            Core::OperationReturn& result)
{
    // The manual arguments play no part here, and are not kept.
    WipeArgument(Setup::ATTR_NAME_NEW_PASSWORD);
    WipeArgument(OneButton::ATTR_NAME_KEK_NAME);
    // A misspelt encode choice is refused before the controller is touched:
    // found after the setup, it would leave a controller set up with
    // secrets nobody knows and nothing encoded.
    const bool encode = hasArgument(OneButton::ATTR_NAME_ENCRYPTION_ENCODE_DATA);
    std::string encodeText;
    if (encode && !EncryptionVisit::closedArgument(*this, OneButton::ATTR_NAME_ENCRYPTION_ENCODE_DATA,
                                                   {OneButton::ATTR_VALUE_ENCRYPTION_ENCODE_DATA_TRUE,
                                                    OneButton::ATTR_VALUE_ENCRYPTION_ENCODE_DATA_FALSE},
                                                   encodeText, result))
        return;

    const bool firstSetup = controller.hasAttributeAndIs(Ctl::ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET,
                                                         "ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_FALSE");
    WriteSetEncryptionOneButtonSetup::EnableOneButton(encryption, controller, result);
    if (!result) {
        // Only a setup this request began is undone: a reset of a
        // controller set up before would drop the keys its drives hold.
        // The reset's own outcome is not what the caller asked about.
        if (firstSetup) {
            Core::OperationReturn reset(Ret::ATTR_VALUE_STATUS_SUCCESS);
            encryption.ReturnToFactoryMode(std::string(), reset);
        }
    } else if (encode) {
        // A failed encoding keeps the setup: a reset would drop the keys of
        // the logical drives already being encoded.
        WriteSetEncryptionOneButtonSetup::encodeData(controller, encodeText, result);
    }
    encryption.Logout();
}

} // namespace Operations
