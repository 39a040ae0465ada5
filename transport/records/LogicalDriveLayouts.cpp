// The layouts of the logical drive's records: the drive parameter table,
// the configuration, the identify record and the status. The parameter
// table, the configuration and the status have headers of their own that
// their readers include, and are listed here from there.
#include "transport/records/StructureLayouts.h"

#include "transport/records/LogicalDriveLayouts.h"
#include "transport/records/LogicalDriveStatusFields.h"
#include "transport/records/LogicalDriveConfigLayout.h"

namespace StructureLayouts {

const StructureLayout::Structure LogicalDriveLayouts[] = {
    StructureLayout::structure("DRIVE_PARAM_TABLE", Schema::DriveParamTableLayout::RecordSize, Schema::DriveParamTableLayout::Members),
    StructureLayout::structure("LOGICAL_DRIVE_CONFIG", Schema::LogicalDriveConfigLayout::RecordSize, Schema::LogicalDriveConfigLayout::Members),
    StructureLayout::structure("IDENTIFY_LOGICAL_DRIVE", IdentifyLogicalDriveLayout::RecordSize, IdentifyLogicalDriveLayout::Members),
    StructureLayout::structure("LOGICAL_DRIVE_STATUS", Operations::LogicalDriveStatusField::RecordSize, Operations::LogicalDriveStatusField::Members),
};
const std::size_t LogicalDriveLayoutsCount = sizeof LogicalDriveLayouts / sizeof LogicalDriveLayouts[0];

} // namespace StructureLayouts
