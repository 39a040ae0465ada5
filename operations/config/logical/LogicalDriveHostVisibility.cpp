#include "operations/config/logical/LogicalDriveHostVisibility.h"

#include "core/module/KAVUModVocabulary.h"
#include "schema/controllers/BusRescanPolicy.h"
#include "schema/search/ControllerFinders.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/devices/WholeRecord.h"
#include "transport/bmic/BMICDevice.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/commands/CommandTransports.h"

namespace Operations {
namespace LogicalDriveHostVisibility {

namespace F = Schema::LogicalDriveConfigField;

bool setHidden(Schema::LogicalDrive& drive, bool hidden, Core::OperationReturn& result, const Edit& edit)
{
    if (!result)
        return false;
    BMICDevice& transport = drive;
    const unsigned short number = drive.logicalDriveNumber();
    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> sense(number);
    if (!WholeRecord::sense(sense, transport, result))
        return false;
    Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> record(sense.payload.bytes(), sense.payload.size());
    Common::WireBytes fields(record.bytes(), record.size());
    const bool flagged = fields.has(F::BIOSDisableFlag, 1);
    if (flagged) {
        const uint8_t flags = fields.u8(F::BIOSDisableFlag);
        fields.set8(F::BIOSDisableFlag, static_cast<uint8_t>(hidden ? flags | HiddenFromHost : flags & ~HiddenFromHost));
    }
    if (!flagged || (edit && !edit(fields, record))) {
        result = Core::OperationReturn(Interface::KAVUMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE);
        return false;
    }
    SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait> set(number, record.bytes(), record.size());
    DeviceCommandReturn::executeCommand(set, transport, result);
    return true;
}

void rescanWhenAllowed(const Core::Device& drive)
{
    if (!BusRescanSwitches::isBusScanAllowed())
        return;
    const Common::shared_ptr<Core::Device> controller = arrayControllerFinder(drive.getDevicePtr());
    if (const auto* scsi = dynamic_cast<const SCSIDevice*>(controller.get()))
        scsi->rescanScsiBus();
}

} // namespace LogicalDriveHostVisibility
} // namespace Operations
