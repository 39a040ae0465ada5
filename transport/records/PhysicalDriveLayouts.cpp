// The layouts of the physical drive's identify record (its table is the
// one the drive readers take their offsets from), the board power and
// power-mode records, and the maintenance, drive-failing and device-reset
// requests.
#include "transport/records/StructureLayouts.h"

#include "transport/records/PhysicalDriveStatusFields.h"

namespace StructureLayouts {

namespace {

using StructureLayout::Member;

constexpr Member TotalBoardPower[] = {
    {"dwTotalBoardPower", 0, 4, "DWORD"},
};
static_assert(StructureLayout::wellFormed(TotalBoardPower, 4));

constexpr Member GetPowerMode[] = {
    {"dwPowerModeOperational", 0, 4, "DWORD"},
    {"dwPowerModeConfigured", 4, 4, "DWORD"},
    {"dwWarningMap", 8, 4, "DWORD"},
};
static_assert(StructureLayout::wellFormed(GetPowerMode, 12));

constexpr Member SetPowerMode[] = {
    {"dwPowerMode", 0, 4, "DWORD"},
};
static_assert(StructureLayout::wellFormed(SetPowerMode, 4));

constexpr Member MaintenanceOperation[] = {
    {"dwDuration", 0, 4, "DWORD"},
    {"dwElapsed", 4, 4, "DWORD"},
    {"pbMaintenanceFlags", 8, 256, "BYTE []"},
    {"wOffsetToExtendedMaintenanceFlags", 264, 2, "WORD"},
    {"wMaximumPhysicalDevicesSupported", 266, 2, "WORD"},
    {"dwTotalStructureLength", 268, 4, "DWORD"},
    {"dwFixedStructureLength", 272, 4, "DWORD"},
    {"reserved", 276, 236, "RESERVED []"},
};
static_assert(StructureLayout::wellFormed(MaintenanceOperation, 512));

constexpr Member FailPhysicalDriveOperation[] = {
    {"wPhysicalDrive", 0, 2, "WORD"},
    {"reserved", 2, 510, "RESERVED []"},
};
static_assert(StructureLayout::wellFormed(FailPhysicalDriveOperation, 512));

constexpr Member ResetScsiDeviceOperation[] = {
    {"bSCSIBus", 0, 1, "BYTE"},
    {"bSCSIID", 1, 1, "BYTE"},
    {"reserved", 2, 510, "RESERVED []"},
};
static_assert(StructureLayout::wellFormed(ResetScsiDeviceOperation, 512));

} // namespace

const StructureLayout::Structure PhysicalDriveLayouts[] = {
    StructureLayout::structure("PHYSICAL_DRIVE_STATUS", Schema::PhysicalDriveStatusField::RecordSize,
                               Schema::PhysicalDriveStatusField::Members),
    StructureLayout::structure("TOTAL_BOARD_POWER", 4, TotalBoardPower),
    StructureLayout::structure("GET_POWER_MODE", 12, GetPowerMode),
    StructureLayout::structure("SET_POWER_MODE", 4, SetPowerMode),
    StructureLayout::structure("MAINTENANCE_OPERATION", 512, MaintenanceOperation),
    StructureLayout::structure("FAIL_PHYSICAL_DRIVE_OPERATION", 512, FailPhysicalDriveOperation),
    StructureLayout::structure("RESET_SCSI_DEVICE_OPERATION", 512, ResetScsiDeviceOperation),
};
const std::size_t PhysicalDriveLayoutsCount = sizeof PhysicalDriveLayouts / sizeof PhysicalDriveLayouts[0];

} // namespace StructureLayouts
