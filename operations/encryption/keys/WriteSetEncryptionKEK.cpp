#include "operations/encryption/keys/WriteSetEncryptionKEK.h"

#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/encryption/arguments/EncryptionCapability.h"
#include "operations/encryption/arguments/EncryptionOperationVocabulary.h"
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

// What the logical drives of the controller's arrays show, array by array:
// a drive without its key, and whether the scan stopped at an encrypted
// drive while the controller's encryption is off (the drives after it are
// not looked at).
struct VolumeScan {
    bool withoutKey = false;
    bool stoppedAtEncryptionOff = false;
};

VolumeScan scanVolumes(const DevicePtr& controller)
{
    VolumeScan scan;
    for (const auto& array : arrayFinder(controller)) {
        for (const auto& drive : logicalDriveFinder(array)) {
            if (!drive)
                continue;
            if (drive->hasAttributeAndIs("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_WITHOUT_KEY"))
                scan.withoutKey = true;
            if (drive->hasAttributeAndIs("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_ENCRYPTION_OFF")) {
                scan.stoppedAtEncryptionOff = true;
                return scan;
            }
        }
    }
    return scan;
}

class WriteSetEncryptionKEKFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(DevicePtr device) const override
    {
        if (!device)
            return Core::FilterReturn();
        VolumeScan scan;
        FilterChain chain(device);
        chain.apply(FilterEncryptionCheckControllerOneButtonMode())
            .apply(FilterEncryptionStatusWithCryptoPasswordSetAndLoggedIn())
            .privilege(Encryption::CAN_SET_IKEK)
            .apply(FilterEncryptionCheckControllerLockout())
            .test([&] {
                scan = scanVolumes(device);
                return !(scan.stoppedAtEncryptionOff &&
                         device->hasAttributeAndIs(Args::ATTR_NAME_ENCRYPTION_ENABLED,
                                                   Args::ATTR_VALUE_ENCRYPTION_ENABLED_FALSE));
            },
                  "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_HAS_ENCRYPTED_VOLUMES")
            .test([&] {
                return !(scan.withoutKey && device->hasAttributeAndIs(Args::ATTR_NAME_ENCRYPTION_ENABLED,
                                                                      Args::ATTR_VALUE_ENCRYPTION_ENABLED_TRUE));
            },
                  "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_ENCRYPTION_STATUS_NOT_OK");
        return chain.result();
    }
};

} // namespace

std::string WriteSetEncryptionKEK::nameImpl() const
{
    return Interface::ConfigMod::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_KEK;
}

Common::shared_ptr<Core::Filter> WriteSetEncryptionKEK::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteSetEncryptionKEKFilter>());
}

Common::shared_ptr<Core::Capability> WriteSetEncryptionKEK::getCapabilityPtr(DevicePtr device)
{
    return EncryptionCapability::keyNameByMode(Encryption(device).IsKeyModeLocal());
}

Core::FilterReturn WriteSetEncryptionKEK::guardImpl(const Common::shared_ptr<Core::Device>& device) const
{
    return EncryptionVisit::guardAsVisit(WriteSetEncryptionKEKFilter(), device);
}

Core::OperationReturn WriteSetEncryptionKEK::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result(Ret::ATTR_VALUE_STATUS_SUCCESS);
    std::string name;
    if (!EncryptionVisit::requiredSecret(*this, Args::ATTR_NAME_KEK_NAME, name, result))
        return result;
    Encryption encryption(controller);
    // The key mode is read before the login is looked at.
    const bool local = encryption.IsKeyModeLocal();
    if (EncryptionVisit::stillOffered(encryption, WriteSetEncryptionKEKFilter(), controller.getDevicePtr(), result))
        encryption.SetKEKName(name, local, result);
    wipeSecret(name);
    return result;
}

} // namespace Operations
