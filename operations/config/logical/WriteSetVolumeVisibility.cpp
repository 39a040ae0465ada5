#include "operations/config/logical/WriteSetVolumeVisibility.h"

#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/config/plans/LogicalDriveMapField.h"
#include "operations/config/logical/VolumeVisibilityFilter.h"
#include "operations/info/policy/PolicyCapability.h"
#include "schema/search/ControllerFinders.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/devices/WholeRecord.h"
#include "schema/logical/LogicalDriveRecords.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/commands/CommandTransports.h"
#include "common/bytes/WireBytes.h"
#include "core/operations/OperationFailure.h"

namespace Operations {

namespace {

using Core::failure;

using DevicePtr = Common::shared_ptr<Core::Device>;
namespace F = Schema::LogicalDriveConfigField;

constexpr const char* Visible = "ATTR_NAME_VOLUME_VISIBLE";
constexpr const char* VisibleTrue = "ATTR_VALUE_VOLUME_VISIBLE_TRUE";
constexpr const char* VisibleFalse = "ATTR_VALUE_VOLUME_VISIBLE_FALSE";
constexpr uint8_t HiddenBit = 0x02;

// Asks the operating system to rescan the controller's bus.
void rescan(const DevicePtr& controller)
{
    if (const auto* scsi = dynamic_cast<const SCSIDevice*>(controller.get()))
        scsi->rescanScsiBus();
}

} // namespace

std::string WriteSetVolumeVisibility::nameImpl() const
{
    return Interface::ConfigMod::LogicalDrive::OPERATION_WRITE_SET_VOLUME_VISIBILITY;
}

Common::shared_ptr<Core::Filter> WriteSetVolumeVisibility::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<VolumeVisibilityFilter>());
}

Common::shared_ptr<Core::Capability> WriteSetVolumeVisibility::getCapabilityPtr(DevicePtr device)
{
    DevicePtr reference = device;
    if (device && device->hasAttributeAndIs("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY")) {
        const Common::list<DevicePtr> drives = logicalDriveFinder(device);
        reference = drives.empty() ? DevicePtr() : *drives.begin();
    }
    const bool hidden = reference && isVolumeHidden(*reference);
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    Common::shared_ptr<Core::Capability> visible = PolicyCapability::closedStringClass(Visible);
    PolicyCapability::addInstance(*visible, VisibleTrue, true, reference && !hidden);
    PolicyCapability::addInstance(*visible, VisibleFalse, false, hidden);
    root->Subscribe(visible);
    return root;
}

Core::OperationReturn WriteSetVolumeVisibility::visit(Schema::LogicalDrive& drive)
{
    Core::OperationReturn result;
    if (!hasArgument(Visible)) {
        DeviceCommandReturn::ArgumentProblem("ATTR_VALUE_STATUS_ARGUMENT_MISSING", Visible, result);
        return result;
    }
    const std::string value = getArgValue(Visible);
    if (value != VisibleTrue && value != VisibleFalse) {
        DeviceCommandReturn::ArgumentProblem("ATTR_VALUE_STATUS_ARGUMENT_INVALID", Visible, result);
        return result;
    }
    const DevicePtr self = drive.getDevicePtr();
    const DevicePtr controller = arrayControllerFinder(self);
    auto* controllerTransport = dynamic_cast<BMICDevice*>(controller.get());
    if (controllerTransport == nullptr)
        return failure();

    const unsigned short number = drive.logicalDriveNumber();
    BMICDevice& transport = drive;
    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> sense(number);
    if (!WholeRecord::sense(sense, transport, result))
        return result;
    // A data map whose extended place lies outside the record cannot be
    // kept.
    Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> record(sense.payload.bytes(), sense.payload.size());
    Common::WireBytes fields(record.bytes(), record.size());
    const unsigned short units = controllerTransport->maxPhysicalUnits();
    if (!dataDriveMapField().fitsIn(fields, units))
        return failure();
    // The data map goes back where this controller keeps it, its other
    // forms cleared.
    dataDriveMapField().store(fields, units, dataDriveMapField().read(fields, units));
    const uint8_t flags = fields.u8(F::BIOSDisableFlag);
    fields.set8(F::BIOSDisableFlag,
                static_cast<uint8_t>(value == VisibleTrue ? flags & ~HiddenBit : flags | HiddenBit));
    if (!Schema::LogicalDrive::Stamp(controller, *controllerTransport, record))
        return failure();
    SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait> write(number, record.bytes(), record.size());
    DeviceCommandReturn::executeCommand(write, transport, result);
    if (!m_bArrayPass)
        rescan(controller);
    return result;
}

Core::OperationReturn WriteSetVolumeVisibility::visit(Schema::Array& array)
{
    Core::OperationReturn result;
    if (!hasArgument(Visible)) {
        DeviceCommandReturn::ArgumentProblem("ATTR_VALUE_STATUS_ARGUMENT_MISSING", Visible, result);
        return result;
    }
    const DevicePtr self = array.getDevicePtr();
    m_bArrayPass = true;
    for (const DevicePtr& device : logicalDriveFinder(self)) {
        auto* drive = dynamic_cast<Schema::LogicalDrive*>(device.get());
        if (drive == nullptr)
            continue;
        const Core::OperationReturn changed = visit(*drive);
        if (result && !changed)
            result = changed;
    }
    rescan(arrayControllerFinder(self));
    return result;
}

} // namespace Operations
