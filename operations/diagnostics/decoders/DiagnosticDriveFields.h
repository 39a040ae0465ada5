// The per-drive maps and arrays of the controller buffers the diagnostic
// decoders read, each with the pieces it has in its buffer: the fixed
// pieces (offset and length) and the field holding the extended piece's
// offset (offset and width). A field is taken out of one answer with
// DriveMapTemplateBase, sized by the controller's drive count.
#pragma once

#include "schema/drivemaps/DriveMapTemplates.h"
#include "schema/drivemaps/LogicalDriveDriveMapTemplate2.h"
#include "transport/records/BusParametersLayout.h"
#include "transport/records/CacheConfigStatusLayout.h"
#include "transport/records/EraseStateLayout.h"
#include "transport/records/SurfaceStatusLayout.h"

namespace DiagnosticDriveFields {

// ERASE_STATE (512 bytes): the erase states of the physical and logical
// drives, only ever in the extended piece.
inline constexpr PhysicalDriveWordArrayTemplate1 PhysicalDriveEraseState =
    layoutField<PhysicalDriveWordArrayTemplate1>(Operations::EraseState::Members, "wOffsetToPhysicalDriveEraseState");
static_assert(samePlaces(PhysicalDriveEraseState, PhysicalDriveWordArrayTemplate1{0, 4}));
inline constexpr LogicalDriveWordArrayTemplate1 LogicalDriveEraseState =
    layoutField<LogicalDriveWordArrayTemplate1>(Operations::EraseState::Members, "wOffsetToLogicalDriveEraseState");
static_assert(samePlaces(LogicalDriveEraseState, LogicalDriveWordArrayTemplate1{4, 4}));

// SENSE_EXPANSION_ABILITY (512 bytes): what each logical drive can be
// transformed into.
inline constexpr LogicalDriveByteArrayTemplate2 TransformationCapabilityStatus{8, 32, 40, 2};

// MAINTENANCE_OPERATION (512 bytes): a flag byte per physical drive.
inline constexpr PhysicalDriveByteArrayTemplate2 MaintenanceFlags{8, 256, 264, 2};

// SURFACE_STATUS (8192 bytes): the surface scan's per-drive counters.
inline constexpr LogicalDriveByteWordArrayTemplate2 SurfaceAnalysisStatus =
    layoutField<LogicalDriveByteWordArrayTemplate2>(SurfaceStatusLayout::Members, "pbBigSurfaceAnalysisStatus",
                                                    "dwOffsetToExtendedSurfaceAnalysisStatus");
static_assert(samePlaces(SurfaceAnalysisStatus, LogicalDriveByteWordArrayTemplate2{1230, 32, 1394, 4}));
inline constexpr LogicalDriveDWordArrayTemplate2 SurfaceAnalysisPassTime =
    layoutField<LogicalDriveDWordArrayTemplate2>(SurfaceStatusLayout::Members, "pdwSurfaceAnalysisPassTime",
                                                 "dwOffsetToExtendedSurfaceAnalysisPassTime");
static_assert(samePlaces(SurfaceAnalysisPassTime, LogicalDriveDWordArrayTemplate2{270, 128, 1398, 4}));
inline constexpr LogicalDriveDWordArrayTemplate2 SurfaceAnalysisPassCount =
    layoutField<LogicalDriveDWordArrayTemplate2>(SurfaceStatusLayout::Members, "pdwSurfaceAnalysisPassCount",
                                                 "dwOffsetToExtendedSurfaceAnalysisPassCount");
static_assert(samePlaces(SurfaceAnalysisPassCount, LogicalDriveDWordArrayTemplate2{398, 128, 1402, 4}));
inline constexpr LogicalDriveWordArrayTemplate2 ControllerResets = layoutField<LogicalDriveWordArrayTemplate2>(
    SurfaceStatusLayout::Members, "pwControllerResets", "dwOffsetToExtendedControllerResets");
static_assert(samePlaces(ControllerResets, LogicalDriveWordArrayTemplate2{526, 64, 1406, 4}));
inline constexpr LogicalDriveDWordArrayTemplate2 BlocksReassigned = layoutField<LogicalDriveDWordArrayTemplate2>(
    SurfaceStatusLayout::Members, "pdwBlocksReassigned", "dwOffsetToExtendedBlocksReassigned");
static_assert(samePlaces(BlocksReassigned, LogicalDriveDWordArrayTemplate2{590, 128, 1410, 4}));
inline constexpr LogicalDriveDWordQWordArrayTemplate2 InconsistentBlock =
    layoutField<LogicalDriveDWordQWordArrayTemplate2>(SurfaceStatusLayout::Members, "pdwBigInconsistentBlock",
                                                      "dwOffsetToExtendedInconsistentBlock");
static_assert(samePlaces(InconsistentBlock, LogicalDriveDWordQWordArrayTemplate2{1262, 128, 1414, 4}));
inline constexpr PhysicalDriveDWordDWordQWordArrayTemplate3 CurrentBlock =
    layoutField<PhysicalDriveDWordDWordQWordArrayTemplate3>(SurfaceStatusLayout::Members, "pdwCurrentBlock",
                                                            "pdwBigCurrentBlock", "dwOffsetToExtendedCurrentBlock");
static_assert(samePlaces(CurrentBlock, PhysicalDriveDWordDWordQWordArrayTemplate3{102, 128, 718, 512, 1418, 4}));

// CACHE_CONFIG_STATUS: the logical drives whose cache is disabled.
inline constexpr LogicalDriveDriveMapTemplate2 CacheDisabledMap = layoutField<LogicalDriveDriveMapTemplate2>(
    CacheConfigStatusLayout::Members, "dwCacheDisabledMap", "wOffsetToExtendedCacheDisabledMap");
static_assert(samePlaces(CacheDisabledMap, LogicalDriveDriveMapTemplate2{0, 4, 9, 2}));

// SENSE_BUS_PARAMETERS (1536 bytes): the drives installed on a bus and
// the bus's drives.
inline constexpr PhysicalDriveDriveMapTemplate3 InstalledDriveMap = layoutField<PhysicalDriveDriveMapTemplate3>(
    BusParametersLayout::Members, "dwInstalledDriveMap", "pbBigInstalledDriveMap", "wOffsetToExtendedInstalledDriveMap");
static_assert(samePlaces(InstalledDriveMap, PhysicalDriveDriveMapTemplate3{37, 4, 216, 16, 405, 2}));
inline constexpr PhysicalDriveDriveMapTemplate3 BusMap = layoutField<PhysicalDriveDriveMapTemplate3>(
    BusParametersLayout::Members, "dwBusMap", "pbBigBusMap", "wOffsetToExtendedBusMap");
static_assert(samePlaces(BusMap, PhysicalDriveDriveMapTemplate3{200, 4, 232, 16, 407, 2}));

} // namespace DiagnosticDriveFields
