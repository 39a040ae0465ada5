#include "operations/diagnostics/recovery/WriteRefreshLogicalDrives.h"

#include "common/text/Conversion.h"
#include "core/devicemodel/DeviceAssociation.h"
#include "core/search/DeviceFinder.h"
#include "core/filters/Filter.h"
#include "operations/diagnostics/module/DiagnosticModuleNames.h"
#include "schema/search/ControllerFinders.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/devices/WholeRecord.h"
#include "schema/logical/LogicalDriveRecords.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/records/bmic/logical/LogicalDriveStatusLayout.h"

#include <cstdint>

namespace Operations {

namespace {

constexpr const char* Status = "ATTR_NAME_STATUS";
constexpr const char* TransformationCache = "ATTR_NAME_TRANSFORMATION_CACHE_SIZE";
// The unit status of a failed logical drive (first byte of its status).
constexpr uint8_t FailedUnit = 1;

// The devices of type `type` from `start` down, `start` first, depth first.
Core::DeviceList devicesOfType(const Common::shared_ptr<Core::Device>& start, const char* type)
{
    Core::DeviceList found;
    Core::DeviceFinder finder(start);
    finder.AddAttribute(Core::Attribute("ATTR_NAME_TYPE", type));
    finder.find(found, Core::DeviceFinder::DOWN);
    return found;
}

bool hasFailedDataDrive(const Core::Device& array)
{
    if (!array.hasAssociation("ASSOCIATION_DATA_DRIVE"))
        return false;
    const Common::shared_ptr<Core::DeviceAssociation> drives = array.getAssociation("ASSOCIATION_DATA_DRIVE");
    for (auto it = drives->beginDevice(); it != drives->endDevice(); ++it)
        if (*it && (*it)->hasAttributeAndIs(Status, "ATTR_VALUE_STATUS_FAILED"))
            return true;
    return false;
}

class WriteRefreshLogicalDrivesFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        Core::FilterReturn result;
        const auto* array = dynamic_cast<const Schema::Array*>(device.get());
        if (array == nullptr || array->logicalDriveMap().count() == 0) {
            result = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE";
            return result;
        }
        if (!device->hasAttributeAndIs(Status, "ATTR_VALUE_STATUS_HAS_FAILED_PHYSICAL_DRIVE")) {
            result = "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_OK";
            return result;
        }
        if (hasFailedDataDrive(*device)) {
            result = "ATTR_VALUE_UNAVAILABLE_REASON_HAS_FAILED_DATA_DRIVE";
            return result;
        }
        const Common::shared_ptr<Core::Device> system = storageSystemFinder(device);
        if (!system)
            return result;
        for (const Common::shared_ptr<Core::Device>& controller : devicesOfType(system, "ATTR_VALUE_TYPE_ARRAY_CONTROLLER")) {
            if (!controller->hasAttribute(TransformationCache) || controller->getValueFor(TransformationCache) == "0") {
                result = "ATTR_VALUE_UNAVAILABLE_REASON_TRANSFORMATION_SIZE_ZERO";
                result.Comment("There is no cache memory - ATTR_NAME_TRANSFORMATION_CACHE_SIZE = 0 or doesn't exist");
                result.Advice("Repair or add a cache board");
                break;
            }
        }
        return result;
    }
};

// Reads one logical drive's configuration and status and writes the
// configuration back as it was read; false once a command is refused.
bool refresh(uint16_t number, BMICDevice& transport, Core::OperationReturn& result)
{
    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> configuration(number);
    if (!DeviceCommandReturn::executeCommand(configuration, transport, result))
        return false;
    SenseLogicalDriveCommand<SenseLogicalDriveStatusTrait> status(number);
    if (!DeviceCommandReturn::executeCommand(status, transport, result))
        return false;
    // Only a configuration read whole is written back, and the status byte
    // that chooses the command must have arrived: anything less sends
    // nothing.
    if (!WholeRecord::arrived(configuration) || status.payload.size() == 0) {
        result = Core::OperationReturn("ATTR_VALUE_STATUS_FAILURE");
        return false;
    }
    // The sensed bytes, converted back before they go out, are the bytes
    // the controller sent.
    const bool failed = status.payload.bytes()[StructureLayouts::LogicalDriveStatusLayout::UnitStatus] == FailedUnit;
    if (failed) {
        SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait> set(number, configuration.payload.bytes(),
                                                                      configuration.payload.size());
        return DeviceCommandReturn::executeCommand(set, transport, result);
    }
    SetLogicalDriveCommand<ChangeLogicalDriveConfigurationTrait> change(number, configuration.payload.bytes(),
                                                                        configuration.payload.size());
    if (!DeviceCommandReturn::executeCommand(change, transport, result))
        return false;
    NoTransferLogicalDriveCommand<BypassVolumeStateTrait> bypass(number);
    return DeviceCommandReturn::executeCommand(bypass, transport, result);
}

} // namespace

std::string WriteRefreshLogicalDrives::nameImpl() const
{
    return Interface::DiagnosticMod::Array::OPERATION_WRITE_REFRESH_LOGICAL_DRIVES;
}

Common::shared_ptr<Core::Filter> WriteRefreshLogicalDrives::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteRefreshLogicalDrivesFilter>());
}

Core::OperationReturn WriteRefreshLogicalDrives::visit(Schema::Array& array)
{
    Core::OperationReturn result;
    const Common::shared_ptr<Core::Device> device = array.getDevicePtr();
    BMICDevice& transport = array;
    for (const Common::shared_ptr<Core::Device>& drive : devicesOfType(device, "ATTR_VALUE_TYPE_LOGICAL_DRIVE")) {
        const auto number = Conversion::toNumber<unsigned int>(drive->getValueFor("ATTR_NAME_DRIVE_NUMBER"));
        if (!refresh(static_cast<uint16_t>(number), transport, result))
            break;
    }
    return result;
}

} // namespace Operations
