#include "operations/config/logical/WriteReenableLogicalDrive.h"

#include "core/search/DeviceFinder.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/config/logical/LogicalDriveHostVisibility.h"
#include "schema/controllers/ArrayController.h"
#include "schema/search/ControllerFinders.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/encryption/Encryption.h"
#include "schema/filters/FilterChain.h"
#include "schema/encryption/FilterEncryptionCheckControllerOneButtonMode.h"
#include "schema/encryption/FilterEncryptionStatus.h"
#include "schema/filters/FilterIsNotBackupLogicalDevice.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/commands/CommandTransports.h"

namespace Operations {

namespace {

using DevicePtr = Common::shared_ptr<Core::Device>;

constexpr const char* StatusName = "ATTR_NAME_STATUS";
constexpr const char* ExpandFailure = "ATTR_NAME_EXPAND_FAILURE";
constexpr const char* MediaExchangeReady = "ATTR_NAME_MEDIA_EXCHANGE_READY";
constexpr const char* FailureReason = "ATTR_NAME_OPERATION_FAILURE_REASON";
constexpr const char* TimeoutFailure = "ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_TIMEOUT";

// The filter's refusals for a missing or expired encryption login: the
// visit reports them as the login's time-out.
bool isLoginReason(const std::string& reason)
{
    return reason == "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NEEDS_LOGIN" ||
           reason == "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOGIN_TIMEOUT";
}

DevicePtr arrayAbove(const DevicePtr& drive)
{
    Core::DeviceList found;
    if (drive) {
        Core::DeviceFinder finder(drive);
        finder.AddAttribute(Core::Attribute("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY"));
        finder.find(found, Core::DeviceFinder::UP);
    }
    return found.empty() ? DevicePtr() : found.front();
}

// An encrypted drive that failed while waiting for its key, on a controller
// with encryption on: once back in service it is crypto-erased.
bool needsCryptoErase(const Core::Device& drive)
{
    const DevicePtr controller = arrayControllerFinder(drive.getDevicePtr());
    return drive.hasAttributeAndIs("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON") &&
           controller && controller->hasAttributeAndIsTrue("ATTR_NAME_ENCRYPTION_ENABLED") &&
           drive.hasAttributeAndIsTrue("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT") &&
           drive.hasAttributeAndIs(StatusName, "ATTR_VALUE_STATUS_FAILED");
}

class WriteReenableLogicalDriveFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        Core::FilterReturn result = FilterIsNotBackupLogicalDevice().applyImpl(device);
        if (!result || !device)
            return result;
        const DevicePtr array = arrayAbove(device);
        if (!array || (!array->hasAttributeAndIs(StatusName, "ATTR_VALUE_STATUS_OK") &&
                       !array->hasAttributeAndIs(StatusName, "ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL")))
            result = "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK";
        if (array && array->hasAttributeAndIs(StatusName, "ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE"))
            result = "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE";
        if (result && !device->hasAttributeAndIs(ExpandFailure, "ATTR_VALUE_EXPAND_FAILURE_TRUE") &&
            !device->hasAttributeAndIs(MediaExchangeReady, "ATTR_VALUE_MEDIA_EXCHANGE_READY_TRUE"))
            result = "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_DISABLED";
        // The erase needs the controller's encryption set up and a live
        // login.
        if (!result || !needsCryptoErase(*device))
            return result;
        const DevicePtr controller = arrayControllerFinder(device);
        FilterChain chain(controller);
        chain.apply(FilterEncryptionCheckControllerOneButtonMode()).apply(FilterEncryptionStatusWithCryptoPasswordSetAndLoggedIn());
        return chain.result();
    }
};

} // namespace

std::string WriteReenableLogicalDrive::nameImpl() const
{
    return Interface::ConfigMod::LogicalDrive::OPERATION_WRITE_REENABLE_LOGICAL_DRIVE;
}

Common::shared_ptr<Core::Filter> WriteReenableLogicalDrive::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteReenableLogicalDriveFilter>());
}

Core::FilterReturn WriteReenableLogicalDrive::guardImpl(const Common::shared_ptr<Core::Device>& device) const
{
    // A drive that is not disabled gets no request (and so no crypto
    // erase), and an erase that the controller's encryption state refuses
    // (one-button mode, no crypto-officer password, no live login) sends
    // nothing, since the drive would otherwise be back in service with its
    // old data key. The refusal names its failure reason too, a lost login
    // as the time-out it is.
    Core::FilterReturn allowed = pFilter()->applyImpl(device);
    if (!allowed) {
        const std::string reason = allowed.getValueFor("ATTR_NAME_UNAVAILABLE_REASON");
        allowed.Receive(Core::Attribute(FailureReason, isLoginReason(reason) ? TimeoutFailure : reason));
    }
    return allowed;
}

Core::OperationReturn WriteReenableLogicalDrive::visit(Schema::LogicalDrive& drive)
{
    Core::OperationReturn result;
    const bool erase = needsCryptoErase(drive);
    auto* controller =
        erase ? dynamic_cast<Schema::ArrayController*>(arrayControllerFinder(drive.getDevicePtr()).get()) : nullptr;
    if (erase && controller == nullptr) {
        result = Core::OperationReturn(Interface::KAVUMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE);
        result.Receive(Core::Attribute(FailureReason, TimeoutFailure));
        return result;
    }
    BMICDevice& transport = drive;
    const unsigned short number = drive.logicalDriveNumber();
    if (drive.hasAttribute(ExpandFailure)) {
        NoTransferLogicalDriveCommand<BypassVolumeStateTrait> bypass(number);
        DeviceCommandReturn::executeCommand(bypass, transport, result);
    } else {
        NoTransferLogicalDriveCommand<AcceptMediaExchangeTrait> accept(number);
        DeviceCommandReturn::executeCommand(accept, transport, result);
    }
    if (!erase || !result)
        return result;
    Encryption encryption(*controller);
    if (!encryption.CheckTimeoutNotExpired()) {
        result = Core::OperationReturn(Interface::KAVUMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE);
        result.Receive(Core::Attribute(FailureReason, TimeoutFailure));
        return result;
    }
    encryption.CryptoEraseLogicalUnit(number, result);
    LogicalDriveHostVisibility::rescanWhenAllowed(drive);
    return result;
}

} // namespace Operations
