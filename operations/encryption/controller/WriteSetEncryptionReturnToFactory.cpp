#include "operations/encryption/controller/WriteSetEncryptionReturnToFactory.h"

#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/encryption/arguments/EncryptionCapability.h"
#include "operations/encryption/volumes/EncryptionLogicalDriveScan.h"
#include "operations/encryption/arguments/EncryptionOperationVocabulary.h"
#include "operations/encryption/arguments/EncryptionSetupVocabulary.h"
#include "operations/encryption/arguments/EncryptionVisitChecks.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/encryption/Encryption.h"
#include "schema/encryption/EncryptionLogin.h"
#include "schema/filters/FilterChain.h"
#include "schema/encryption/FilterEncryptionStatus.h"
#include "transport/adapters/GlobalCapabilityMaskClass.h"

namespace Operations {

namespace {

namespace Ctl = Interface::StorageMod::ArrayController;
namespace Args = Interface::ConfigMod::Encryption;
namespace Setup = Interface::ConfigMod::EncryptionSetup;
namespace Ret = Interface::KAVUMod::OperationReturn;

class WriteSetEncryptionReturnToFactoryFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        if (!device)
            return Core::FilterReturn();
        FilterChain chain(device);
        chain.apply(FilterEncryptionStatus()).test([&] {
            return !device->hasAttributeAndIs(Ctl::ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET,
                                              "ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_FALSE");
        },
                                                   Setup::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NO_PASSWORD_SET);
        if (chain.result()) {
            const EncryptionLogicalDriveScan drives = scanEncryptionLogicalDrives(device);
            chain
                .test([&] {
                    return !drives.encrypted || Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableOfflineSupport;
                },
                      Setup::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_HAS_ENCRYPTED_VOLUMES_AND_NOT_OFFLINE)
                .test([&] {
                    return !drives.encrypted || !device->hasAttributeAndIs(Ctl::ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE,
                                                                          "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE");
                },
                      Setup::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_ONE_BUTTON_MODE,
                      "The controller has been set up in One Button encryption mode with a secret key name and has "
                      "encrypted volumes",
                      "Clear the configuration")
                .test([&] { return !drives.transforming; }, Setup::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING);
        }
        return chain.result();
    }
};

} // namespace

std::string WriteSetEncryptionReturnToFactory::nameImpl() const
{
    return Interface::ConfigMod::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_RETURN_TO_FACTORY_MODE;
}

Common::shared_ptr<Core::Filter> WriteSetEncryptionReturnToFactory::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteSetEncryptionReturnToFactoryFilter>());
}

Common::shared_ptr<Core::Capability>
WriteSetEncryptionReturnToFactory::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    if (scanEncryptionLogicalDrives(device).encrypted)
        root->Subscribe(EncryptionCapability::openTextClass(Args::ATTR_NAME_KEK_NAME, "64", "8"));
    return root;
}

Core::OperationReturn WriteSetEncryptionReturnToFactory::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result(Ret::ATTR_VALUE_STATUS_SUCCESS);
    std::string keyName;
    EncryptionLogin::takeSecret(*this, Args::ATTR_NAME_KEK_NAME, keyName);
    if (!EncryptionVisit::refusedInVisit(WriteSetEncryptionReturnToFactoryFilter().applyImpl(controller.getDevicePtr()),
                                         result)) {
        Encryption encryption(controller);
        encryption.ReturnToFactoryMode(keyName, result);
        if (!result && !keyName.empty())
            result.Receive(Core::Attribute(Ret::ATTR_NAME_OPERATION_FAILURE_REASON,
                                           Setup::ATTR_VALUE_OPERATION_FAILURE_REASON_BAD_KEK));
    }
    wipeSecret(keyName);
    return result;
}

} // namespace Operations
