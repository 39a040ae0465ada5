// The layouts of the logical drive's records: the drive parameter table,
// the configuration, the identify record and the status. The parameter
// table, the configuration and the status have headers of their own that
// their readers include, and are listed here from there.
#include "transport/records/StructureLayouts.h"

#include "transport/records/LogicalDriveLayouts.h"
#include "transport/records/LogicalDriveStatusLayout.h"
#include "transport/records/LogicalDriveConfigLayout.h"

namespace StructureLayouts {

const StructureLayout::Structure LogicalDriveLayouts[] = {
    StructureLayout::structure("DRIVE_PARAM_TABLE", StructureLayouts::DriveParamTableLayout::RecordSize, StructureLayouts::DriveParamTableLayout::Members),
    StructureLayout::structure("LOGICAL_DRIVE_CONFIG", StructureLayouts::LogicalDriveConfigLayout::RecordSize, StructureLayouts::LogicalDriveConfigLayout::Members),
    StructureLayout::structure("IDENTIFY_LOGICAL_DRIVE", IdentifyLogicalDriveLayout::RecordSize, IdentifyLogicalDriveLayout::Members),
    StructureLayout::structure("LOGICAL_DRIVE_STATUS", StructureLayouts::LogicalDriveStatusLayout::RecordSize, StructureLayouts::LogicalDriveStatusLayout::Members),
};
const std::size_t LogicalDriveLayoutsCount = sizeof LogicalDriveLayouts / sizeof LogicalDriveLayouts[0];

} // namespace StructureLayouts
