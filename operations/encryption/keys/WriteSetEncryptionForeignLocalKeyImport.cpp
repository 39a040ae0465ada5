#include "operations/encryption/keys/WriteSetEncryptionForeignLocalKeyImport.h"

#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/encryption/arguments/EncryptionCapability.h"
#include "operations/encryption/arguments/EncryptionOperationVocabulary.h"
#include "operations/encryption/arguments/EncryptionSetupVocabulary.h"
#include "operations/encryption/arguments/EncryptionVisitChecks.h"
#include "schema/search/ControllerFinders.h"
#include "schema/encryption/Encryption.h"
#include "schema/filters/FilterChain.h"
#include "schema/encryption/FilterEncryptionCheckControllerLockout.h"
#include "schema/encryption/FilterEncryptionCheckControllerOneButtonMode.h"
#include "schema/encryption/FilterEncryptionStatus.h"

namespace Operations {

namespace {

using DevicePtr = Common::shared_ptr<Core::Device>;
namespace Ret = Interface::KAVUMod::OperationReturn;
namespace Args = Interface::ConfigMod::Encryption;
namespace Setup = Interface::ConfigMod::EncryptionSetup;

// Whether a logical drive of the controller waits for its key, and
// whether one of those has keys that are not volatile (a drive that does
// not say counts as volatile). Every drive is looked at.
struct KeyWait {
    bool waiting = false;
    bool nonVolatile = false;
};

KeyWait scanKeyWait(const DevicePtr& controller)
{
    KeyWait wait;
    for (const auto& drive : logicalDriveFinder(controller)) {
        if (!drive || !drive->hasAttributeAndIs("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT",
                                                "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT_TRUE"))
            continue;
        wait.waiting = true;
        if (drive->hasAttributeAndIs("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE",
                                     "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_FALSE"))
            wait.nonVolatile = true;
    }
    return wait;
}

class WriteSetEncryptionForeignLocalKeyFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(DevicePtr device) const override
    {
        if (!device)
            return Core::FilterReturn();
        KeyWait wait;
        FilterChain chain(device);
        chain.apply(FilterEncryptionCheckControllerOneButtonMode())
            .apply(FilterEncryptionStatus())
            .test([&] {
                return device->hasAttributeAndIs(Args::ATTR_NAME_ENCRYPTION_ENABLED,
                                                 Args::ATTR_VALUE_ENCRYPTION_ENABLED_TRUE);
            },
                  Setup::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE)
            .test([&] {
                return device->hasAttributeAndIs(Setup::ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED,
                                                 Setup::ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE);
            },
                  "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_MODE_IS_NOT_LOCAL")
            .test([&] {
                wait = scanKeyWait(device);
                return wait.waiting;
            },
                  "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NO_VOLUMES_REQUIRE_KEYS")
            .test([&] { return wait.nonVolatile; },
                  "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_ONLY_VOLATILE_KEY_VOLUMES_REQUIRE_KEYS",
                  "Only logical drives using volatile keys are needing a foreign master key")
            .privilege(Encryption::CAN_IMPORT_KEK)
            .apply(FilterEncryptionCheckControllerLockout());
        return chain.result();
    }
};

} // namespace

std::string WriteSetEncryptionForeignLocalKeyImport::nameImpl() const
{
    return Interface::ConfigMod::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_FOREIGN_LOCAL_KEY_IMPORT;
}

Common::shared_ptr<Core::Filter> WriteSetEncryptionForeignLocalKeyImport::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteSetEncryptionForeignLocalKeyFilter>());
}

Common::shared_ptr<Core::Capability> WriteSetEncryptionForeignLocalKeyImport::getCapabilityPtr(DevicePtr)
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    root->Subscribe(EncryptionCapability::openTextClass(Args::ATTR_NAME_KEK_NAME, "64", "8"));
    return root;
}

Core::OperationReturn WriteSetEncryptionForeignLocalKeyImport::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result(Ret::ATTR_VALUE_STATUS_SUCCESS);
    std::string name;
    if (!EncryptionVisit::requiredSecret(*this, Args::ATTR_NAME_KEK_NAME, name, result))
        return result;
    Encryption encryption(controller);
    if (EncryptionVisit::stillOffered(encryption, WriteSetEncryptionForeignLocalKeyFilter(), controller.getDevicePtr(),
                                      result))
        encryption.SetForeignLocalKeyName(name, result);
    wipeSecret(name);
    return result;
}

} // namespace Operations
