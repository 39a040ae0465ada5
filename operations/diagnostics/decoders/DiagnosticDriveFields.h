// The per-drive maps and arrays of the controller buffers the diagnostic
// decoders read, each with the pieces it has in its buffer: the fixed
// pieces (offset and length) and the field holding the extended piece's
// offset (offset and width). A field is taken out of one answer with
// DriveMapTemplateBase, sized by the controller's drive count.
#pragma once

#include "schema/drivemaps/DriveMapTemplates.h"
#include "schema/drivemaps/LogicalDriveDriveMapTemplate2.h"
#include "transport/records/bmic/subsystem/BusParametersLayout.h"
#include "transport/records/bmic/cache/CacheConfigStatusLayout.h"
#include "transport/records/bmic/physical/EraseStateLayout.h"
#include "transport/records/bmic/physical/MaintenanceOperationLayout.h"
#include "transport/records/bmic/logical/SenseExpansionAbilityLayout.h"
#include "transport/records/bmic/monitor/SurfaceStatusLayout.h"

namespace DiagnosticDriveFields {

// ERASE_STATE (512 bytes): the erase states of the physical and logical
// drives, only ever in the extended piece.
inline constexpr PhysicalDriveWordArrayTemplate1 PhysicalDriveEraseState =
    layoutField<PhysicalDriveWordArrayTemplate1>(StructureLayouts::EraseStateLayout::Members, "wOffsetToPhysicalDriveEraseState");
inline constexpr LogicalDriveWordArrayTemplate1 LogicalDriveEraseState =
    layoutField<LogicalDriveWordArrayTemplate1>(StructureLayouts::EraseStateLayout::Members, "wOffsetToLogicalDriveEraseState");

// SENSE_EXPANSION_ABILITY (512 bytes): what each logical drive can be
// transformed into.
inline constexpr LogicalDriveByteArrayTemplate2 TransformationCapabilityStatus =
    layoutField<LogicalDriveByteArrayTemplate2>(StructureLayouts::SenseExpansionAbilityLayout::Members,
                                                "pbTransformationCapabilityStatus",
                                                "wOffsetToExtendedTransformationCapabilityStatus");

// MAINTENANCE_OPERATION (512 bytes): a flag byte per physical drive.
inline constexpr PhysicalDriveByteArrayTemplate2 MaintenanceFlags = layoutField<PhysicalDriveByteArrayTemplate2>(
    StructureLayouts::MaintenanceOperationLayout::Members, "pbMaintenanceFlags", "wOffsetToExtendedMaintenanceFlags");

// SURFACE_STATUS (8192 bytes): the surface scan's per-drive counters.
inline constexpr LogicalDriveByteWordArrayTemplate2 SurfaceAnalysisStatus =
    layoutField<LogicalDriveByteWordArrayTemplate2>(StructureLayouts::SurfaceStatusLayout::Members, "pbBigSurfaceAnalysisStatus",
                                                    "dwOffsetToExtendedSurfaceAnalysisStatus");
inline constexpr LogicalDriveDWordArrayTemplate2 SurfaceAnalysisPassTime = layoutField<LogicalDriveDWordArrayTemplate2>(
    StructureLayouts::SurfaceStatusLayout::Members, "pdwSurfaceAnalysisPassTime", "dwOffsetToExtendedSurfaceAnalysisPassTime");
inline constexpr LogicalDriveDWordArrayTemplate2 SurfaceAnalysisPassCount =
    layoutField<LogicalDriveDWordArrayTemplate2>(StructureLayouts::SurfaceStatusLayout::Members, "pdwSurfaceAnalysisPassCount",
                                                 "dwOffsetToExtendedSurfaceAnalysisPassCount");
inline constexpr LogicalDriveWordArrayTemplate2 ControllerResets = layoutField<LogicalDriveWordArrayTemplate2>(
    StructureLayouts::SurfaceStatusLayout::Members, "pwControllerResets", "dwOffsetToExtendedControllerResets");
inline constexpr LogicalDriveDWordArrayTemplate2 BlocksReassigned = layoutField<LogicalDriveDWordArrayTemplate2>(
    StructureLayouts::SurfaceStatusLayout::Members, "pdwBlocksReassigned", "dwOffsetToExtendedBlocksReassigned");
inline constexpr LogicalDriveDWordQWordArrayTemplate2 InconsistentBlock =
    layoutField<LogicalDriveDWordQWordArrayTemplate2>(StructureLayouts::SurfaceStatusLayout::Members, "pdwBigInconsistentBlock",
                                                      "dwOffsetToExtendedInconsistentBlock");
inline constexpr PhysicalDriveDWordDWordQWordArrayTemplate3 CurrentBlock =
    layoutField<PhysicalDriveDWordDWordQWordArrayTemplate3>(StructureLayouts::SurfaceStatusLayout::Members, "pdwCurrentBlock",
                                                            "pdwBigCurrentBlock", "dwOffsetToExtendedCurrentBlock");

// CACHE_CONFIG_STATUS: the logical drives whose cache is disabled.
inline constexpr LogicalDriveDriveMapTemplate2 CacheDisabledMap = layoutField<LogicalDriveDriveMapTemplate2>(
    StructureLayouts::CacheConfigStatusLayout::Members, "dwCacheDisabledMap", "wOffsetToExtendedCacheDisabledMap");

// SENSE_BUS_PARAMETERS (1536 bytes): the drives installed on a bus and
// the bus's drives.
inline constexpr PhysicalDriveDriveMapTemplate3 InstalledDriveMap = layoutField<PhysicalDriveDriveMapTemplate3>(
    StructureLayouts::BusParametersLayout::Members, "dwInstalledDriveMap", "pbBigInstalledDriveMap", "wOffsetToExtendedInstalledDriveMap");
inline constexpr PhysicalDriveDriveMapTemplate3 BusMap = layoutField<PhysicalDriveDriveMapTemplate3>(
    StructureLayouts::BusParametersLayout::Members, "dwBusMap", "pbBigBusMap", "wOffsetToExtendedBusMap");

} // namespace DiagnosticDriveFields
