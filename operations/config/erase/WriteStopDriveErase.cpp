#include "operations/config/erase/WriteStopDriveErase.h"

#include "core/search/DeviceFinder.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/config/erase/EraseFilters.h"
#include "operations/config/erase/EraseRequest.h"
#include "operations/config/plans/LogicalDriveMapField.h"
#include "schema/controllers/BusRescanPolicy.h"
#include "schema/search/ControllerFinders.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/devices/WholeRecord.h"
#include "schema/filters/FilterIsNotBackupLogicalDevice.h"
#include "schema/logical/LogicalDriveRecords.h"
#include "transport/bmic/BMICDevice.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/commands/CommandTransports.h"
#include "common/bytes/WireBytes.h"

#include <vector>

namespace Operations {

namespace {

namespace Status = Interface::KAVUMod::OperationReturn;
using DevicePtr = Common::shared_ptr<Core::Device>;

constexpr const char* TypeLogicalDrive = "ATTR_VALUE_TYPE_LOGICAL_DRIVE";
constexpr const char* TypePhysicalDrive = "ATTR_VALUE_TYPE_PHYSICAL_DRIVE";
constexpr std::size_t BiosDisableFlag = Schema::LogicalDriveConfigField::BIOSDisableFlag;
constexpr unsigned char HiddenForErase = 0x02;
constexpr const char* CannotBeStopped = "ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_CANNOT_BE_STOPPED";

// Patterns of a sanitize the controller runs.
constexpr const char* ControllerSanitizePatterns[] = {
    "ATTR_VALUE_ERASE_PATTERN_CRYPTO_SCRAMBLE",
    "ATTR_VALUE_ERASE_PATTERN_BLOCK_ERASE",
    "ATTR_VALUE_ERASE_PATTERN_OVERWRITE",
    "ATTR_VALUE_ERASE_PATTERN_SANITIZE_UNKNOWN",
};

class WriteStopDriveEraseFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(DevicePtr device) const override
    {
        Core::FilterReturn result;
        if (!device)
            return result;
        const bool physical = device->hasAttributeAndIs("ATTR_NAME_TYPE", TypePhysicalDrive);
        if (device->hasAttributeAndIs("ATTR_NAME_TYPE", TypeLogicalDrive)) {
            result = FilterIsNotBackupLogicalDevice().applyImpl(device);
            if (!result)
                return result;
        }
        result = EraseFilters::eraseReported(device);
        if (!result)
            return result;
        if (device->hasAttributeAndIs("ATTR_NAME_ERASE_STATUS", "ATTR_VALUE_ERASE_STATUS_COMPLETED")) {
            result = "ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_COMPLETED";
            return result;
        }
        if (physical)
            for (const char* pattern : ControllerSanitizePatterns)
                if (device->hasAttributeAndIs("ATTR_NAME_ERASE_PATTERN", pattern)) {
                    result = CannotBeStopped;
                    result.Comment("Sanitize erase is running on a Skorrel controller.");
                    return result;
                }
        if (device->hasAttributeAndIs("ATTR_NAME_SANITIZE_ERASE_RUNNING", "ATTR_VALUE_SANITIZE_ERASE_RUNNING_TRUE")) {
            result = CannotBeStopped;
            result.Comment("Sanitize erase is running on a non Skorrel controller.");
        }
        return result;
    }
};

// The logical drive's configuration shown to the host again. A Sense or
// Set the controller refuses is the answer: the drive would otherwise stay
// hidden from the host while the stop reports success.
void showAfterErase(Core::Device& device, Core::OperationReturn& own)
{
    auto* drive = dynamic_cast<Schema::LogicalDrive*>(&device);
    if (drive == nullptr)
        return;
    BMICDevice& transport = *drive;
    const unsigned short number = drive->logicalDriveNumber();
    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> sense(number);
    if (!WholeRecord::sense(sense, transport, own))
        return;
    std::vector<unsigned char> copy(sense.payload.bytes(), sense.payload.bytes() + sense.payload.size());
    Common::WireBytes fields(copy.data(), copy.size());
    if (!fields.has(BiosDisableFlag, 1) || (fields.u8(BiosDisableFlag) & HiddenForErase) == 0)
        return;
    fields.set8(BiosDisableFlag, static_cast<unsigned char>(fields.u8(BiosDisableFlag) & ~HiddenForErase));
    DevicePtr array;
    if (const DevicePtr parent = device.pParent()) {
        Core::DeviceFinder finder(parent);
        finder.AddAttribute(Core::Attribute("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY"));
        array = finder.find(Core::DeviceFinder::UP);
    }
    if (array && logicalDriveFinder(array).size() >= 2) {
        auto* arrayTransport = dynamic_cast<BMICDevice*>(array.get());
        const unsigned short units = arrayTransport != nullptr ? arrayTransport->maxPhysicalUnits() : 0;
        // A spare map outside the block is left as read.
        if (arrayTransport != nullptr && spareDriveMapField().fitsIn(fields, units))
            spareDriveMapField().store(fields, units, PhysicalDriveMap(LogicalDriveMapField::length(units)));
    }
    SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait> set(number, copy.data(), copy.size());
    DeviceCommandReturn::executeCommand(set, transport, own);
    // The host looks again whether or not the configuration came back.
    if (BusRescanSwitches::isBusScanAllowed())
        if (const DevicePtr storage = storageSystemFinder(device.getDevicePtr()))
            if (auto* scsi = dynamic_cast<SCSIDevice*>(storage.get()))
                scsi->rescanScsiBus();
}

} // namespace

std::string WriteStopDriveErase::nameImpl() const
{
    return Interface::ConfigMod::LogicalDrive::OPERATION_WRITE_STOP_DRIVE_ERASE;
}

Common::shared_ptr<Core::Filter> WriteStopDriveErase::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteStopDriveEraseFilter>());
}

Core::OperationReturn WriteStopDriveErase::visit(Schema::LogicalDrive& drive) { return visit(drive, drive); }

Core::OperationReturn WriteStopDriveErase::visit(Schema::PhysicalDrive& drive) { return visit(drive, drive); }

Core::OperationReturn WriteStopDriveErase::visit(Core::Device& device, BMICDevice& transport)
{
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    const bool logical = device.hasAttributeAndIs("ATTR_NAME_TYPE", TypeLogicalDrive);
    EraseRequest::sendFor(device, transport, EraseRequest::Stop, result);
    if (result && logical)
        showAfterErase(device, result);
    return result;
}

} // namespace Operations
