// The surface status answer (BMIC 70h, 8192 bytes) and the
// monitor-and-performance status answer (BMIC 72h, 512 bytes), member by
// member: tables of names, offsets, sizes and types, registered whole for
// decoding by name, from which the readers take their offsets by name.
// Little-endian.
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>
#include <string_view>

namespace StructureLayouts {

namespace SurfaceStatusLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"wCurrentDrive", 0, 2, "WORD"},
    {"pbCurrentHead", 2, 32, "BYTE []"},
    {"pwCurrentCylinder", 34, 64, "WORD []"},
    {"wTimerRemaining", 98, 2, "WORD"},
    {"wSurfaceDelay", 100, 2, "WORD"},
    {"pdwCurrentBlock", 102, 128, "DWORD []"},
    {"pbSurfaceAnalysisStatus", 230, 8, "BYTE []"},
    {"pdwInconsistentBlock", 238, 32, "DWORD []"},
    {"pdwSurfaceAnalysisPassTime", 270, 128, "DWORD []"},
    {"pdwSurfaceAnalysisPassCount", 398, 128, "DWORD []"},
    {"pwControllerResets", 526, 64, "WORD []"},
    {"pdwBlocksReassigned", 590, 128, "DWORD []"},
    {"pdwBigCurrentBlock", 718, 512, "DWORD []"},
    {"pbBigSurfaceAnalysisStatus", 1230, 32, "BYTE []"},
    {"pdwBigInconsistentBlock", 1262, 128, "DWORD []"},
    {"wCurrentVolume", 1390, 2, "WORD"},
    {"bInitializationPercentageComplete", 1392, 1, "BYTE"},
    {"reserved2", 1393, 1, "RESERVED"},
    {"dwOffsetToExtendedSurfaceAnalysisStatus", 1394, 4, "DWORD"},
    {"dwOffsetToExtendedSurfaceAnalysisPassTime", 1398, 4, "DWORD"},
    {"dwOffsetToExtendedSurfaceAnalysisPassCount", 1402, 4, "DWORD"},
    {"dwOffsetToExtendedControllerResets", 1406, 4, "DWORD"},
    {"dwOffsetToExtendedBlocksReassigned", 1410, 4, "DWORD"},
    {"dwOffsetToExtendedInconsistentBlock", 1414, 4, "DWORD"},
    {"dwOffsetToExtendedCurrentBlock", 1418, 4, "DWORD"},
    {"dwTotalStructureLength", 1422, 4, "DWORD"},
    {"wMaximumLogicalDevicesSupported", 1426, 2, "WORD"},
    {"wMaximumPhysicalDevicesSupported", 1428, 2, "WORD"},
    {"dwFixedStructureLength", 1430, 4, "DWORD"},
    {"dwOffsetToVolumeParityInconsistenciesRepaired", 1434, 4, "DWORD"},
    {"dwOffsetToDriveParityInconsistenciesRepaired", 1438, 4, "DWORD"},
    {"dwOffsetToExtendedInitializationPercentComplete", 1442, 4, "DWORD"},
    {"bMaxParallelScanLimit", 1446, 1, "BYTE"},
    {"bCurrentParallelScanLimit", 1447, 1, "BYTE"},
    {"reserved1", 1448, 6744, "RESERVED []"},
};
inline constexpr std::size_t RecordSize = 8192;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr std::size_t at(std::string_view name) { return StructureLayout::member(Members, name).offset; }

// The places the readers take, the per-drive arrays with their pieces.
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
static_assert(at("pdwSurfaceAnalysisPassTime") == 270 && field("pdwSurfaceAnalysisPassTime").size == 128 &&
              at("pdwSurfaceAnalysisPassCount") == 398 && field("pdwSurfaceAnalysisPassCount").size == 128 &&
              at("pwControllerResets") == 526 && field("pwControllerResets").size == 64 &&
              at("pdwBlocksReassigned") == 590 && field("pdwBlocksReassigned").size == 128 &&
              at("pdwCurrentBlock") == 102 && field("pdwCurrentBlock").size == 128 && at("pdwBigCurrentBlock") == 718 &&
              field("pdwBigCurrentBlock").size == 512 && at("pbBigSurfaceAnalysisStatus") == 1230 &&
              field("pbBigSurfaceAnalysisStatus").size == 32 && at("pdwBigInconsistentBlock") == 1262 &&
              field("pdwBigInconsistentBlock").size == 128);
static_assert(at("wCurrentVolume") == 1390 && at("bInitializationPercentageComplete") == 1392 &&
              at("dwFixedStructureLength") == 1430 && at("dwOffsetToExtendedInitializationPercentComplete") == 1442);
static_assert(at("dwOffsetToExtendedSurfaceAnalysisStatus") == 1394 &&
              at("dwOffsetToExtendedSurfaceAnalysisPassTime") == 1398 &&
              at("dwOffsetToExtendedSurfaceAnalysisPassCount") == 1402 &&
              at("dwOffsetToExtendedControllerResets") == 1406 && at("dwOffsetToExtendedBlocksReassigned") == 1410 &&
              at("dwOffsetToExtendedInconsistentBlock") == 1414 && at("dwOffsetToExtendedCurrentBlock") == 1418 &&
              field("dwOffsetToExtendedSurfaceAnalysisStatus").size == 4 &&
              field("dwOffsetToExtendedSurfaceAnalysisPassTime").size == 4 &&
              field("dwOffsetToExtendedSurfaceAnalysisPassCount").size == 4 &&
              field("dwOffsetToExtendedControllerResets").size == 4 &&
              field("dwOffsetToExtendedBlocksReassigned").size == 4 &&
              field("dwOffsetToExtendedInconsistentBlock").size == 4 &&
              field("dwOffsetToExtendedCurrentBlock").size == 4);
} // namespace SurfaceStatusLayout

namespace MnpStatusLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"wCurrentDrive", 0, 2, "WORD"},
    {"wTimerRemaining", 2, 2, "WORD"},
    {"wMNPDelay", 4, 2, "WORD"},
    {"reserved", 6, 506, "RESERVED []"},
};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr std::size_t at(std::string_view name) { return StructureLayout::member(Members, name).offset; }
} // namespace MnpStatusLayout

} // namespace StructureLayouts
