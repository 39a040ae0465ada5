// The layouts of the controller and logical-drive records: erase state,
// mirror drive pairs, configuration clearing, fault injection, bad-sector
// marking, redundant-controller parameters, cache flushing, logical-drive
// labels and reordering, and the surface-scan status and delay. The erase
// state, the surface status and the surface delay have headers of their own
// that their readers include, and are listed here from there.
#include "transport/records/StructureLayouts.h"

#include "transport/records/EraseStateLayout.h"
#include "transport/records/SurfaceStatusLayout.h"
#include "transport/records/DelayBlockLayouts.h"

namespace StructureLayouts {

namespace {

using StructureLayout::Member;

constexpr Member MirrorDrivePairInfo[] = {
    {"pwPairedDrive", 0, 512, "WORD []"},
    {"wOffsetToExtendedPairedDrive", 512, 2, "WORD"},
    {"wMaximumPhysicalDrivesPerLogicalUnit", 514, 2, "WORD"},
    {"dwTotalStructureLength", 516, 4, "DWORD"},
    {"dwFixedStructureLength", 520, 4, "DWORD"},
    {"reserved", 524, 500, "RESERVED []"},
};
static_assert(StructureLayout::wellFormed(MirrorDrivePairInfo, 1024));

constexpr Member ClearControllerConfig[] = {
    {"dwActionBits", 0, 4, "DWORD"},
    {"dwDriveSpecifier", 4, 4, "DWORD"},
    {"reserved1", 8, 504, "RESERVED []"},
};
static_assert(StructureLayout::wellFormed(ClearControllerConfig, 512));

constexpr Member InjectFault[] = {
    {"dwTimeToFirstFault", 0, 4, "DWORD"},
    {"dwTimeBetweenFaults", 4, 4, "DWORD"},
    {"dwFailureTypes", 8, 4, "DWORD"},
    {"dwErrorTypes", 12, 4, "DWORD"},
    {"dwBusMap", 16, 4, "DWORD"},
    {"pbDriveMap", 20, 16, "BYTE []"},
    {"reserved", 36, 2, "RESERVED []"},
    {"bCAMStatus", 38, 1, "BYTE"},
    {"bSCSIStatus", 39, 1, "BYTE"},
    {"bSenseKey", 40, 1, "BYTE"},
    {"bSenseCode", 41, 1, "BYTE"},
    {"bSenseCodeQualifier", 42, 1, "BYTE"},
    {"bSenseByte0", 43, 1, "BYTE"},
    {"dwSenseDataInfo", 44, 4, "DWORD"},
    {"reserved1", 48, 464, "RESERVED []"},
};
static_assert(StructureLayout::wellFormed(InjectFault, 512));

constexpr Member MarkBadSector[] = {
    {"bDriveNumber", 0, 1, "BYTE"},
    {"bBytesToInvert", 1, 1, "BYTE"},
    {"wStartingByteToInvert", 2, 2, "WORD"},
    {"dwTargetBlock", 4, 4, "DWORD"},
};
static_assert(StructureLayout::wellFormed(MarkBadSector, 8));

constexpr Member RedundantControllerParameters[] = {
    {"bSupportedControllerModes", 0, 1, "BYTE"},
    {"bCurrentControllerMode", 1, 1, "BYTE"},
    {"bControllerStatus", 2, 1, "BYTE"},
    {"bRedundantFailureReason", 3, 1, "BYTE"},
    {"dwRedundantWarningCodes", 4, 4, "DWORD"},
    {"bSlotControlFlags", 8, 1, "BYTE"},
    {"bLinkedIRQ", 9, 1, "BYTE"},
    {"wLinked16bitIOAddress", 10, 2, "WORD"},
    {"dwLinkedMemoryAddress", 12, 4, "DWORD"},
    {"sCurrentControllerIdentifier", 16, 32, "char []"},
    {"sLinkedControllerIdentifier", 48, 32, "char []"},
    {"sCommonControllerIdentifier", 80, 32, "char []"},
    {"bCurrentControllerType", 112, 1, "BYTE"},
    {"bLinkedControllerType", 113, 1, "BYTE"},
    {"wMoreSlotControlFlags", 114, 2, "WORD"},
    {"dwLinked32bitIOAddress", 116, 4, "DWORD"},
    {"pbPhysicalSlots", 120, 2, "BYTE []"},
    {"pbControllerOrder", 122, 2, "BYTE []"},
    {"dwCurrentLunOwnership", 124, 4, "DWORD"},
    {"dwPreferedLunOwnership", 128, 4, "DWORD"},
    {"bMinimumPercentProxiedRequests", 132, 1, "BYTE"},
    {"bMinimumRequestsForImplicitPathChange", 133, 1, "BYTE"},
    {"bMinimumPathOwnershipTimeAfterBoot", 134, 1, "BYTE"},
    {"bMinimumPathOwnershipTimeAfterPathChange", 135, 1, "BYTE"},
    {"wOffsetToExtendedCurrentLunOwnership", 136, 2, "WORD"},
    {"wOffsetToExtendedPreferedLunOwnership", 138, 2, "WORD"},
    {"dwTotalStructureLength", 140, 4, "DWORD"},
    {"wMaximumLogicalDevicesSupported", 144, 2, "WORD"},
    {"dwFixedStructureLength", 146, 4, "DWORD"},
    {"reserved1", 150, 362, "RESERVED []"},
};
static_assert(StructureLayout::wellFormed(RedundantControllerParameters, 512));

constexpr Member FlushDisableCache[] = {
    {"wDisableFlag", 0, 2, "WORD"},
    {"reserved", 2, 510, "RESERVED []"},
};
static_assert(StructureLayout::wellFormed(FlushDisableCache, 512));

constexpr Member LabelLogicalDrive[] = {
    {"dwLogicalDriveIdentifier", 0, 4, "DWORD"},
    {"pbLogicalDriveLabel", 4, 64, "BYTE []"},
    {"reserved", 68, 444, "RESERVED []"},
};
static_assert(StructureLayout::wellFormed(LabelLogicalDrive, 512));

constexpr Member ReorderLogicalDrives[] = {
    {"pbUnitNumber", 0, 32, "BYTE []"},
    {"wOffsetToExtendedUnitNumber", 32, 2, "WORD"},
    {"wMaximumLogicalDevicesSupported", 34, 2, "WORD"},
    {"dwTotalStructureLength", 36, 4, "DWORD"},
    {"dwFixedStructureLength", 40, 4, "DWORD"},
    {"reserved", 44, 468, "RESERVED []"},
};
static_assert(StructureLayout::wellFormed(ReorderLogicalDrives, 512));

} // namespace

const StructureLayout::Structure ControllerAndSurfaceLayouts[] = {
    StructureLayout::structure("ERASE_STATE", Operations::EraseState::RecordSize, Operations::EraseState::Members),
    StructureLayout::structure("MIRROR_DRIVE_PAIR_INFO", 1024, MirrorDrivePairInfo),
    StructureLayout::structure("CLEAR_CONTROLLER_CONFIG", 512, ClearControllerConfig),
    StructureLayout::structure("INJECT_FAULT", 512, InjectFault),
    StructureLayout::structure("MARK_BAD_SECTOR", 8, MarkBadSector),
    StructureLayout::structure("REDUNDANT_CONTROLLER_PARAMETERS", 512, RedundantControllerParameters),
    StructureLayout::structure("FLUSH_DISABLE_CACHE", 512, FlushDisableCache),
    StructureLayout::structure("LABEL_LOGICAL_DRIVE", 512, LabelLogicalDrive),
    StructureLayout::structure("REORDER_LOGICAL_DRIVES", 512, ReorderLogicalDrives),
    StructureLayout::structure("SURFACE_STATUS", SurfaceStatusLayout::RecordSize, SurfaceStatusLayout::Members),
    StructureLayout::structure("SURFACE_DELAY", SurfaceDelayLayout::RecordSize, SurfaceDelayLayout::Members),
};
const std::size_t ControllerAndSurfaceLayoutsCount = sizeof ControllerAndSurfaceLayouts / sizeof ControllerAndSurfaceLayouts[0];

} // namespace StructureLayouts
