// The registered group of the logical drive's records: the drive parameter
// table, the configuration, the identify record and the status. Each table
// is in the header named after its record.
#include "transport/records/registry/StructureLayouts.h"

#include "transport/records/bmic/logical/IdentifyLogicalDriveLayout.h"
#include "transport/records/bmic/logical/LogicalDriveConfigLayout.h"
#include "transport/records/bmic/logical/LogicalDriveStatusLayout.h"

namespace StructureLayouts {

const StructureLayout::Structure LogicalDriveLayouts[] = {
    StructureLayout::structure("DRIVE_PARAM_TABLE", StructureLayouts::DriveParamTableLayout::RecordSize, StructureLayouts::DriveParamTableLayout::Members),
    StructureLayout::structure("LOGICAL_DRIVE_CONFIG", StructureLayouts::LogicalDriveConfigLayout::RecordSize, StructureLayouts::LogicalDriveConfigLayout::Members),
    StructureLayout::structure("IDENTIFY_LOGICAL_DRIVE", IdentifyLogicalDriveLayout::RecordSize, IdentifyLogicalDriveLayout::Members),
    StructureLayout::structure("LOGICAL_DRIVE_STATUS", StructureLayouts::LogicalDriveStatusLayout::RecordSize, StructureLayouts::LogicalDriveStatusLayout::Members),
};
const std::size_t LogicalDriveLayoutsCount = sizeof LogicalDriveLayouts / sizeof LogicalDriveLayouts[0];

} // namespace StructureLayouts
