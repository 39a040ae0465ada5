// The registered group of the physical drive's records: its status record
// (the table the drive readers take their offsets from), the board power
// and power-mode records, and the maintenance, drive-failing and
// device-reset requests. Each table is in the header named after its record.
#include "transport/records/registry/StructureLayouts.h"

#include "transport/records/bmic/physical/FailPhysicalDriveOperationLayout.h"
#include "transport/records/bmic/physical/MaintenanceOperationLayout.h"
#include "transport/records/bmic/physical/PhysicalDriveStatusLayout.h"
#include "transport/records/bmic/controller/PowerModeLayouts.h"
#include "transport/records/bmic/physical/ResetScsiDeviceOperationLayout.h"
#include "transport/records/bmic/controller/TotalBoardPowerLayout.h"

namespace StructureLayouts {

const StructureLayout::Structure PhysicalDriveLayouts[] = {
    StructureLayout::structure("PHYSICAL_DRIVE_STATUS", StructureLayouts::PhysicalDriveStatusLayout::RecordSize,
                               StructureLayouts::PhysicalDriveStatusLayout::Members),
    StructureLayout::structure("TOTAL_BOARD_POWER", TotalBoardPowerLayout::RecordSize, TotalBoardPowerLayout::Members),
    StructureLayout::structure("GET_POWER_MODE", GetPowerModeLayout::RecordSize, GetPowerModeLayout::Members),
    StructureLayout::structure("SET_POWER_MODE", SetPowerModeLayout::RecordSize, SetPowerModeLayout::Members),
    StructureLayout::structure("MAINTENANCE_OPERATION", MaintenanceOperationLayout::RecordSize, MaintenanceOperationLayout::Members),
    StructureLayout::structure("FAIL_PHYSICAL_DRIVE_OPERATION", FailPhysicalDriveOperationLayout::RecordSize, FailPhysicalDriveOperationLayout::Members),
    StructureLayout::structure("RESET_SCSI_DEVICE_OPERATION", ResetScsiDeviceOperationLayout::RecordSize, ResetScsiDeviceOperationLayout::Members),
};
const std::size_t PhysicalDriveLayoutsCount = sizeof PhysicalDriveLayouts / sizeof PhysicalDriveLayouts[0];

} // namespace StructureLayouts
