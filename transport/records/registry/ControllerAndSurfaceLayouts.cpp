// The registered group of the controller and logical-drive records and the
// surface scan: erase state, mirror drive pairs, configuration clearing,
// fault injection, bad-sector marking, redundant-controller parameters,
// cache flushing, logical-drive labels and reordering, and the surface-scan
// status and delay. Each table is in the header named after its record.
#include "transport/records/registry/StructureLayouts.h"

#include "transport/records/bmic/controller/ClearControllerConfigLayout.h"
#include "transport/records/bmic/monitor/DelayBlockLayouts.h"
#include "transport/records/bmic/physical/EraseStateLayout.h"
#include "transport/records/bmic/cache/FlushDisableCacheLayout.h"
#include "transport/records/bmic/controller/InjectFaultLayout.h"
#include "transport/records/bmic/logical/LabelLogicalDriveLayout.h"
#include "transport/records/bmic/physical/MarkBadSectorLayout.h"
#include "transport/records/bmic/logical/MirrorDrivePairInfoLayout.h"
#include "transport/records/bmic/controller/RedundantControllerParametersLayout.h"
#include "transport/records/bmic/logical/ReorderLogicalDrivesLayout.h"
#include "transport/records/bmic/monitor/SurfaceStatusLayout.h"

namespace StructureLayouts {

const StructureLayout::Structure ControllerAndSurfaceLayouts[] = {
    StructureLayout::structure("ERASE_STATE", StructureLayouts::EraseStateLayout::RecordSize, StructureLayouts::EraseStateLayout::Members),
    StructureLayout::structure("MIRROR_DRIVE_PAIR_INFO", MirrorDrivePairInfoLayout::RecordSize, MirrorDrivePairInfoLayout::Members),
    StructureLayout::structure("CLEAR_CONTROLLER_CONFIG", ClearControllerConfigLayout::RecordSize, ClearControllerConfigLayout::Members),
    StructureLayout::structure("INJECT_FAULT", InjectFaultLayout::RecordSize, InjectFaultLayout::Members),
    StructureLayout::structure("MARK_BAD_SECTOR", MarkBadSectorLayout::RecordSize, MarkBadSectorLayout::Members),
    StructureLayout::structure("REDUNDANT_CONTROLLER_PARAMETERS", RedundantControllerParametersLayout::RecordSize, RedundantControllerParametersLayout::Members),
    StructureLayout::structure("FLUSH_DISABLE_CACHE", FlushDisableCacheLayout::RecordSize, FlushDisableCacheLayout::Members),
    StructureLayout::structure("LABEL_LOGICAL_DRIVE", LabelLogicalDriveLayout::RecordSize, LabelLogicalDriveLayout::Members),
    StructureLayout::structure("REORDER_LOGICAL_DRIVES", ReorderLogicalDrivesLayout::RecordSize, ReorderLogicalDrivesLayout::Members),
    StructureLayout::structure("SURFACE_STATUS", SurfaceStatusLayout::RecordSize, SurfaceStatusLayout::Members),
    StructureLayout::structure("SURFACE_DELAY", SurfaceDelayLayout::RecordSize, SurfaceDelayLayout::Members),
};
const std::size_t ControllerAndSurfaceLayoutsCount = sizeof ControllerAndSurfaceLayouts / sizeof ControllerAndSurfaceLayouts[0];

} // namespace StructureLayouts
