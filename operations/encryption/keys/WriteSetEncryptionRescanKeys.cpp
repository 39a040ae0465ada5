#include "operations/encryption/keys/WriteSetEncryptionRescanKeys.h"

#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/encryption/arguments/EncryptionOperationVocabulary.h"
#include "schema/encryption/Encryption.h"
#include "schema/filters/FilterChain.h"
#include "schema/encryption/FilterEncryptionCheckControllerOneButtonMode.h"
#include "schema/encryption/FilterEncryptionStatus.h"

namespace Operations {

namespace {

using DevicePtr = Common::shared_ptr<Core::Device>;
namespace Ret = Interface::KAVUMod::OperationReturn;
namespace Args = Interface::ConfigMod::Encryption;

class WriteSetEncryptionRescanKeysFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(DevicePtr device) const override
    {
        if (!device)
            return Core::FilterReturn();
        FilterChain chain(device);
        chain.apply(FilterEncryptionStatus())
            .apply(FilterEncryptionCheckControllerOneButtonMode())
            .test([&] {
                return device->hasAttributeAndIs(Args::ATTR_NAME_ENCRYPTION_ENABLED,
                                                 Args::ATTR_VALUE_ENCRYPTION_ENABLED_TRUE);
            },
                  "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE")
            // A controller that does not report its mode is refused too.
            .test([&] {
                return device->hasAttributeAndIs("ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED",
                                                 "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_FALSE");
            },
                  "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE_IN_LOCAL_KEYMANAGER_MODE");
        return chain.result();
    }
};

} // namespace

std::string WriteSetEncryptionRescanKeys::nameImpl() const
{
    return Interface::ConfigMod::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_RESCAN_KEYS;
}

Common::shared_ptr<Core::Filter> WriteSetEncryptionRescanKeys::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteSetEncryptionRescanKeysFilter>());
}

Common::shared_ptr<Core::Capability> WriteSetEncryptionRescanKeys::getCapabilityPtr(DevicePtr)
{
    return Common::shared_ptr<Core::Capability>(new Core::Capability());
}

Core::OperationReturn WriteSetEncryptionRescanKeys::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result(Ret::ATTR_VALUE_STATUS_SUCCESS);
    // Refreshes a live login on the controller; needs none.
    Encryption(controller).RescanKeys(result);
    return result;
}

} // namespace Operations
