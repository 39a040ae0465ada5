#include "operations/diagnostics/recovery/WriteFailPhysicalDrive.h"

#include "operations/diagnostics/module/DiagnosticModuleNames.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/records/bmic/physical/FailPhysicalDriveOperationLayout.h"
#include "common/bytes/WireBytes.h"

#include <vector>

namespace Operations {

namespace {

// The _FAIL_PHYSICAL_DRIVE_OPERATION request.
constexpr std::size_t RequestSize = StructureLayouts::FailPhysicalDriveOperationLayout::RecordSize;
constexpr std::size_t PhysicalDriveOffset = StructureLayouts::FailPhysicalDriveOperationLayout::at("wPhysicalDrive");

} // namespace

std::string WriteFailPhysicalDrive::nameImpl() const
{
    return Interface::DiagnosticMod::PhysicalDrive::OPERATION_WRITE_FAIL_PHYSICAL_DRIVE;
}

Core::OperationReturn WriteFailPhysicalDrive::visit(Schema::PhysicalDrive& drive)
{
    Core::OperationReturn result;
    std::vector<unsigned char> request(RequestSize, 0);
    Common::WireBytes fields(request.data(), request.size());
    fields.setLe16(PhysicalDriveOffset, drive.physicalDriveNumber());
    SetControllerCommand<FailPhysicalDriveTrait> fail(request.data(), request.size());
    DeviceCommandReturn::executeCommand(fail, drive, result);
    return result;
}

} // namespace Operations
