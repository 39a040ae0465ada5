// The layouts of the logical drive's records: the drive parameter table,
// the configuration, the identify record and the status. The parameter
// table, the configuration and the status have headers of their own that
// their readers include, and are listed here from there.
#include "transport/records/StructureLayouts.h"

#include "transport/records/LogicalDriveStatusFields.h"
#include "transport/records/LogicalDriveConfigLayout.h"

namespace StructureLayouts {

namespace {

using StructureLayout::Member;

constexpr Member IdentifyLogicalDrive[] = {
    {"wBlockSize", 0, 2, "WORD"},
    {"dwBlocksOnVolume", 2, 4, "DWORD"},
    {"logicalDriveParamTable", 6, 16, "DRIVE_PARAM_TABLE"},
    {"bFaultToleranceMode", 22, 1, "BYTE"},
    {"reserved3", 23, 1, "RESERVED"},
    {"bBIOSDisableFlag", 24, 1, "BYTE"},
    {"reserved2", 25, 1, "RESERVED"},
    {"dwVolumeIdentifier", 26, 4, "DWORD"},
    {"sVolumeLabel", 30, 64, "char []"},
    {"qwBigBlocksInLogicalDrive", 94, 8, "QWORD"},
    {"bPage83Identifier", 102, 16, "BYTE []"},
    {"reserved1", 118, 394, "RESERVED []"},
};
static_assert(StructureLayout::wellFormed(IdentifyLogicalDrive, 512));

} // namespace

const StructureLayout::Structure LogicalDriveLayouts[] = {
    StructureLayout::structure("DRIVE_PARAM_TABLE", Schema::DriveParamTableLayout::RecordSize, Schema::DriveParamTableLayout::Members),
    StructureLayout::structure("LOGICAL_DRIVE_CONFIG", Schema::LogicalDriveConfigLayout::RecordSize, Schema::LogicalDriveConfigLayout::Members),
    StructureLayout::structure("IDENTIFY_LOGICAL_DRIVE", 512, IdentifyLogicalDrive),
    StructureLayout::structure("LOGICAL_DRIVE_STATUS", Operations::LogicalDriveStatusField::RecordSize, Operations::LogicalDriveStatusField::Members),
};
const std::size_t LogicalDriveLayoutsCount = sizeof LogicalDriveLayouts / sizeof LogicalDriveLayouts[0];

} // namespace StructureLayouts
