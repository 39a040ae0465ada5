#include "operations/encryption/keys/WriteSetEncryptionSetServerName.h"

#include "core/filters/Filter.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/encryption/arguments/EncryptionCapability.h"
#include "operations/encryption/arguments/EncryptionOperationVocabulary.h"
#include "operations/encryption/arguments/EncryptionVisitChecks.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/encryption/Encryption.h"
#include "schema/filters/FilterChain.h"
#include "schema/encryption/FilterEncryptionStatus.h"

namespace Operations {

namespace {

namespace Ctl = Interface::StorageMod::ArrayController;
namespace Args = Interface::ConfigMod::Encryption;

class WriteSetEncryptionSetServerNameFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        FilterChain chain(device);
        chain.apply(FilterEncryptionStatus());
        if (chain.result() && device->hasAttributeAndIs(Ctl::ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET,
                                                        "ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_TRUE"))
            chain.privilege(Encryption::CAN_SET_SERVER);
        return chain.result();
    }
};

} // namespace

std::string WriteSetEncryptionSetServerName::nameImpl() const
{
    return Interface::ConfigMod::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_SERVER_NAME;
}

Common::shared_ptr<Core::Filter> WriteSetEncryptionSetServerName::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteSetEncryptionSetServerNameFilter>());
}

Common::shared_ptr<Core::Capability> WriteSetEncryptionSetServerName::getCapabilityPtr(Common::shared_ptr<Core::Device>)
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    root->Subscribe(EncryptionCapability::openTextClass(Args::ATTR_NAME_ENCRYPTION_SERVER_NAME, "64", nullptr));
    return root;
}

Core::OperationReturn WriteSetEncryptionSetServerName::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result;
    std::string name;
    if (!EncryptionVisit::requiredArgument(*this, Args::ATTR_NAME_ENCRYPTION_SERVER_NAME, name, result))
        return result;
    if (EncryptionVisit::refusedInVisit(WriteSetEncryptionSetServerNameFilter().applyImpl(controller.getDevicePtr()),
                                        result))
        return result;
    Encryption(controller).SetServerName(name, result);
    return result;
}

} // namespace Operations
