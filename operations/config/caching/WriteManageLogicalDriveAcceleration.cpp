#include "operations/config/caching/WriteManageLogicalDriveAcceleration.h"

#include "common/text/Conversion.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "schema/search/ControllerFinders.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/devices/WholeRecord.h"
#include "schema/search/DevicesDown.h"
#include "schema/logical/LogicalDrive.h"
#include "schema/logical/LogicalDriveRecords.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "core/operations/OperationFailure.h"

#include <vector>

namespace Operations {

namespace {

using Core::failure;

using DevicePtr = Common::shared_ptr<Core::Device>;
namespace F = Schema::LogicalDriveConfigField;

constexpr const char* Mode = "ATTR_NAME_ACCELERATION_MODE";
constexpr const char* BypassPath = "ATTR_VALUE_ACCELERATION_MODE_ACCELERATED_IO_PATH";
constexpr const char* Independent = "ATTR_VALUE_ACCELERATION_MODE_INDEPENDENT";
constexpr const char* Accelerator = "ATTR_NAME_ARRAY_ACCELERATOR";
constexpr const char* DriveNumber = "ATTR_NAME_DRIVE_NUMBER";
constexpr uint8_t IoBypassBit = 0x08;

// Sets or clears the I/O-bypass flag in each listed drive's configuration.
// A failed sense or write is kept in `result`; the drives after it are
// still sensed but no longer written.
void setBypassFlags(const DevicePtr& controller, BMICDevice& transport, const Common::list<unsigned short>& drives,
                    bool on, Core::OperationReturn& result)
{
    for (unsigned short number : drives) {
        SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> sense(number);
        Core::OperationReturn sensed;
        if (!WholeRecord::sense(sense, transport, sensed)) {
            if (result)
                result = sensed;
            continue;
        }
        Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> record(sense.payload.bytes(), sense.payload.size());
        uint8_t& flags = record.bytes()[F::MoreUnitFlags];
        flags = static_cast<uint8_t>(on ? flags | IoBypassBit : flags & ~IoBypassBit);
        if (!Schema::LogicalDrive::Stamp(controller, transport, record)) {
            if (result)
                result = failure();
            continue;
        }
        SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait> write(number, record.bytes(), record.size());
        DeviceCommandReturn::executeCommand(write, transport, result);
    }
}

} // namespace

std::string WriteManageLogicalDriveAcceleration::nameImpl() const
{
    return Interface::ConfigMod::Array::OPERATION_WRITE_MANAGE_LOGICAL_DRIVE_ACCELERATION;
}

Core::OperationReturn WriteManageLogicalDriveAcceleration::visit(Schema::Array& array)
{
    Core::OperationReturn result;
    const DevicePtr self = array.getDevicePtr();
    const DevicePtr controller = arrayControllerFinder(self);
    auto* transport = dynamic_cast<BMICDevice*>(controller.get());
    if (transport == nullptr)
        return failure();

    const bool bypassOn = array.hasAttributeAndIs(Mode, BypassPath);
    const std::string requested = hasArgument(Mode) ? getArgValue(Mode) : bypassOn ? Independent : BypassPath;
    if (requested != BypassPath && requested != Independent) {
        DeviceCommandReturn::ArgumentProblem("ATTR_VALUE_STATUS_ARGUMENT_INVALID", Mode, result);
        return result;
    }
    const bool toBypass = requested == BypassPath;
    const bool cacheOn = hasArgument(Accelerator) && getArgValue(Accelerator) == "ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED";

    // A drive without a number is none of the controller's.
    Common::list<unsigned short> drives;
    for (const DevicePtr& drive : logicalDriveFinder(self))
        if (drive->hasAttribute(DriveNumber))
            drives.push_back(Conversion::toNumber<unsigned short>(drive->getValueFor(DriveNumber)));

    // An array with SSD-cached logical drives is refused by the guard: no
    // caching drive, nor the data a write-back one holds, is lost here.
    if (toBypass && !bypassOn) {
        // The cache goes off before the first drive bypasses it.
        result = UpdateControllerCacheState(controller, false, drives);
        if (result)
            setBypassFlags(controller, *transport, drives, true, result);
    } else if (!toBypass) {
        if (bypassOn)
            setBypassFlags(controller, *transport, drives, false, result);
        if (result)
            result = UpdateControllerCacheState(controller, cacheOn, drives);
    }
    // The array shows the new mode once the controller took it.
    if (result)
        array.isAcceleratedIOMode(toBypass);
    return result;
}

} // namespace Operations
