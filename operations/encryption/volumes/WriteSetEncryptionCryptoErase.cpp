#include "operations/encryption/volumes/WriteSetEncryptionCryptoErase.h"

#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/config/logical/LogicalDriveHostVisibility.h"
#include "operations/encryption/volumes/EncryptionUnitSteps.h"
#include "operations/encryption/arguments/EncryptionVisitChecks.h"
#include "schema/controllers/ArrayController.h"
#include "schema/search/ControllerFinders.h"
#include "schema/encryption/Encryption.h"
#include "schema/filters/FilterControllerStatus.h"
#include "schema/encryption/FilterEncryptionCheckControllerOneButtonMode.h"
#include "schema/encryption/FilterEncryptionCheckPrivilege.h"
#include "schema/encryption/FilterEncryptionStatus.h"
#include "schema/filters/FilterChain.h"
#include "schema/filters/FilterIsNotBackupSet.h"
#include "schema/filters/TransformationFilters.h"
#include "transport/adapters/GlobalCapabilityMaskClass.h"

namespace Operations {

namespace {

using DevicePtr = Common::shared_ptr<Core::Device>;
using EncryptionUnitSteps::refuse;
namespace Hiding = LogicalDriveHostVisibility;
namespace Ret = Interface::KAVUMod::OperationReturn;

constexpr const char* Status = "ATTR_NAME_STATUS";
constexpr const char* Volatile = "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE";
constexpr const char* VolatileStatus = "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS";
constexpr const char* VolatileIdle = "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_NO_OP";
constexpr const char* NotApplicable = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE";

// An array whose state stops the erase of its logical drives: the reason,
// by the array's status.
struct ArrayStatusRefusal {
    const char* status;
    const char* reason;
};
constexpr ArrayStatusRefusal ArrayStatusRefusals[] = {
    {"ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE", "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE"},
    {"ATTR_VALUE_STATUS_HAS_ERASING_DRIVE", "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_ERASING_LOGICAL_DRIVE"},
    {"ATTR_VALUE_STATUS_HAS_FAILED_PHYSICAL_DRIVE", "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_FAILED_LOGICAL_DRIVE"},
};

void refuseByArray(Core::FilterReturn& result, const DevicePtr& drive)
{
    const Common::list<DevicePtr> arrays = arrayFinderUp(drive);
    if (arrays.empty() || !*arrays.begin())
        return;
    const Core::Device& array = **arrays.begin();
    if (EncryptionUnitSteps::isUnsupportedEncryptionArrayType(array)) {
        refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE");
        return;
    }
    for (const ArrayStatusRefusal& row : ArrayStatusRefusals) {
        if (array.hasAttributeAndIs(Status, row.status)) {
            refuse(result, row.reason);
            return;
        }
    }
}

class WriteSetEncryptionCryptoEraseFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(DevicePtr device) const override
    {
        return WriteSetEncryptionCryptoErase::availability(device);
    }
};

} // namespace

Core::FilterReturn WriteSetEncryptionCryptoErase::availability(DevicePtr drive)
{
    Core::FilterReturn result;
    const DevicePtr controller = drive ? arrayControllerFinder(drive) : DevicePtr();
    if (!controller) {
        refuse(result, NotApplicable, "No array controller lies above the logical drive");
        return result;
    }
    result = FilterChain(drive)
                 .apply(FilterEncryptionCheckControllerOneButtonMode(), controller)
                 .test([&] { return EncryptionUnitSteps::encryptionEnabled(controller); }, NotApplicable)
                 .apply(FilterTransformationCapable())
                 .apply(FilterControllerStatus())
                 .apply(FilterCacheStatus())
                 .apply(FilterEncryptionStatusWithCryptoPasswordSetAndLoggedIn(), controller)
                 .apply(FilterIsNotBackupSet())
                 .result();
    // These are asked whatever was refused before: their reason is the one
    // reported, an earlier comment kept where they have none.
    if (!drive->hasAttributeAndIs(Status, "ATTR_VALUE_STATUS_OK"))
        refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK");
    if (drive->hasAttribute(VolatileStatus) && !drive->hasAttributeAndIs(VolatileStatus, VolatileIdle))
        refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_INITIALIZING",
               "Volatile key operations are in progress");
    result = FilterChain(controller, result)
                 .step([&](Core::FilterReturn& found) { refuseByArray(found, drive); })
                 .test(
                     [&] {
                         Encryption encryption(controller);
                         return !(encryption.IsLoggedIn() && !encryption.CheckTimeoutNotExpired());
                     },
                     "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOGIN_TIMEOUT")
                 .privilege(Encryption::CAN_SET_REKEY)
                 .test(
                     [&] {
                         return drive->hasAttributeAndIs("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION",
                                                         EncryptionUnitSteps::EncryptionOn);
                     },
                     NotApplicable, "Encryption is not enabled")
                 .result();
    if (drive->hasAttributeAndIs(Volatile, "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_TRUE"))
        refuse(result, NotApplicable, "Volume has volatile keys enabled");
    if (!drive->hasAttributeAndIs(VolatileStatus, VolatileIdle))
        refuse(result, NotApplicable, "DEK backup/restore is in progress");
    return result;
}

std::string WriteSetEncryptionCryptoErase::nameImpl() const
{
    return Interface::ConfigMod::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_CRYPTO_ERASE;
}

Common::shared_ptr<Core::Filter> WriteSetEncryptionCryptoErase::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteSetEncryptionCryptoEraseFilter>());
}

Common::shared_ptr<Core::Capability> WriteSetEncryptionCryptoErase::getCapabilityPtr(DevicePtr)
{
    return Common::shared_ptr<Core::Capability>(new Core::Capability());
}

Core::OperationReturn WriteSetEncryptionCryptoErase::visit(Schema::LogicalDrive& drive)
{
    Core::OperationReturn result(Ret::ATTR_VALUE_STATUS_SUCCESS);
    const DevicePtr self = drive.getDevicePtr();
    if (EncryptionVisit::refusedInVisit(availability(self), result))
        return result;
    auto* controller = EncryptionUnitSteps::controllerOf(self);
    if (controller == nullptr) {
        EncryptionVisit::failWith(result, "ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_TIMEOUT");
        return result;
    }
    Encryption encryption(*controller);
    if (!encryption.CheckTimeoutNotExpired()) {
        EncryptionVisit::failWith(result, "ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_TIMEOUT");
        return result;
    }
    const bool offline = Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableOfflineSupport;
    bool hiddenHere = false;
    if (!offline) {
        Hiding::setHidden(drive, true, result);
        hiddenHere = static_cast<bool>(result);
        Hiding::rescanWhenAllowed(drive);
    }
    if (result)
        encryption.CryptoEraseLogicalUnit(drive.logicalDriveNumber(), result);
    if (hiddenHere) {
        // After a refused erase the drive is shown again all the same, on a
        // return of its own: the erase's failure is what is reported.
        Core::OperationReturn shown(Ret::ATTR_VALUE_STATUS_SUCCESS);
        Hiding::setHidden(drive, false, result ? result : shown);
        Hiding::rescanWhenAllowed(drive);
    }
    return result;
}

} // namespace Operations
