#include "operations/encryption/keys/WriteSetEncryptionModeMixedVols.h"

#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/encryption/arguments/EncryptionVisitChecks.h"
#include "operations/info/policy/PolicyCapability.h"
#include "schema/encryption/Encryption.h"
#include "schema/filters/FilterChain.h"
#include "schema/encryption/FilterEncryptionCheckControllerLockout.h"
#include "schema/encryption/FilterEncryptionCheckControllerOneButtonMode.h"
#include "schema/encryption/FilterEncryptionStatus.h"

namespace Operations {

namespace {

namespace Ret = Interface::KAVUMod::OperationReturn;

constexpr const char* MixedVolumes = "ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED";
constexpr const char* MixedVolumesTrue = "ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_TRUE";
constexpr const char* MixedVolumesFalse = "ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_FALSE";

class WriteSetEncryptionModeMixedVolsFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        FilterChain chain(device);
        chain.apply(FilterEncryptionCheckControllerOneButtonMode())
            .apply(FilterEncryptionStatusWithCryptoPasswordSetAndLoggedIn())
            .privilege(Encryption::CAN_SET_MODE)
            .apply(FilterEncryptionCheckControllerLockout());
        return chain.result();
    }
};

} // namespace

std::string WriteSetEncryptionModeMixedVols::nameImpl() const
{
    return Interface::ConfigMod::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_MODE_MIXED_VOLS;
}

Common::shared_ptr<Core::Filter> WriteSetEncryptionModeMixedVols::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteSetEncryptionModeMixedVolsFilter>());
}

Common::shared_ptr<Core::Capability>
WriteSetEncryptionModeMixedVols::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    const bool mixed = Encryption(device).PlaintextVolumesEnabled();
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    Common::shared_ptr<Core::Capability> volumes = PolicyCapability::closedStringClass(MixedVolumes);
    PolicyCapability::addInstance(*volumes, MixedVolumesTrue, false, mixed);
    PolicyCapability::addInstance(*volumes, MixedVolumesFalse, true, !mixed);
    root->Subscribe(volumes);
    return root;
}

Core::OperationReturn WriteSetEncryptionModeMixedVols::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result(Ret::ATTR_VALUE_STATUS_SUCCESS);
    if (EncryptionVisit::refusedInVisit(WriteSetEncryptionModeMixedVolsFilter().applyImpl(controller.getDevicePtr()),
                                        result))
        return result;
    Encryption encryption(controller);
    const bool localKeyMode = encryption.IsKeyModeLocal();
    const bool encryptionOn = encryption.IsEncryptionOn();
    std::string value;
    if (!EncryptionVisit::requiredArgument(*this, MixedVolumes, value, result))
        return result;
    encryption.SetMode(false, value == MixedVolumesTrue, localKeyMode, encryptionOn, result);
    return result;
}

} // namespace Operations
