// The performance-monitoring sample records (the sample, its per-volume and
// its per-drive data), each table with its size and a by-name accessor for
// the readers that take single members. ProfileAndNvramLayouts.cpp
// registers them for decoding whole buffers by name.
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>
#include <string_view>

namespace StructureLayouts {

namespace PmsRecordLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"dwSampleInterval", 0, 4, "DWORD"},
    {"dwStructureVersion", 4, 4, "DWORD"},
    {"dwVolumeMask", 8, 4, "DWORD"},
    {"dwPercentBusy", 12, 4, "DWORD"},
    {"dwCommandListCount", 16, 4, "DWORD"},
    {"dwAvgCommandListLatency", 20, 4, "DWORD"},
    {"dwPercentActive", 24, 4, "DWORD"},
    {"dwLogicalRequestCount", 28, 4, "DWORD"},
    {"dwMaxOutstandingCmdLists", 32, 4, "DWORD"},
    {"dwAvgFreePhysicalRequests", 36, 4, "DWORD"},
    {"dwAvgFreeLogicalRequests", 40, 4, "DWORD"},
    {"dwAvgFreeTotalXbufSectors", 44, 4, "DWORD"},
    {"dwAvgFreeLargestXbufSectors", 48, 4, "DWORD"},
    {"dwAvgFreeProcessorRAM", 52, 4, "DWORD"},
    {"dwAvgLockedStripes", 56, 4, "DWORD"},
    {"dwAvgLockedStripesWaiting", 60, 4, "DWORD"},
    {"dwMaxDMAXferQueueDepth", 64, 4, "DWORD"},
    {"dwPercentTimeWaitingForDMA", 68, 4, "DWORD"},
    {"dwTotalStructureLength", 72, 4, "DWORD"},
    {"wMaxLogicalDrivesSupported", 76, 2, "WORD"},
    {"wMaxPhysicalDrivesSupported", 78, 2, "WORD"},
    {"dwOffsetToVolumeData", 80, 4, "DWORD"},
    {"dwOffsetToPhysicalData", 84, 4, "DWORD"},
    {"dwFixedFieldsLength", 88, 4, "DWORD"},
    {"dwAvgWriteCacheSectorsAvailable", 92, 4, "DWORD"},
    {"dwAvgDirtyCacheLines", 96, 4, "DWORD"},
    {"wSizeOfStructureVolumeData", 100, 2, "WORD"},
    {"wSizeOfStructurePhysicalData", 102, 2, "WORD"},
    {"reserved1", 104, 5360, "RESERVED []"},
};
inline constexpr std::size_t RecordSize = 5464;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace PmsRecordLayout

namespace PmsVolumeDataLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"dwLogicalWrites", 0, 4, "DWORD"},
    {"dwLogicalReads", 4, 4, "DWORD"},
    {"dwAvgQueueDepth", 8, 4, "DWORD"},
    {"dwCacheHits", 12, 4, "DWORD"},
    {"dwCacheMisses", 16, 4, "DWORD"},
    {"dwReadAheadSectorCount", 20, 4, "DWORD"},
    {"dwSectorsRead", 24, 4, "DWORD"},
    {"dwSectorsWritten", 28, 4, "DWORD"},
    {"dwUnalignedReads", 32, 4, "DWORD"},
    {"dwUnalignedWrites", 36, 4, "DWORD"},
    {"dwNonSeqReads", 40, 4, "DWORD"},
    {"dwNonSeqWrites", 44, 4, "DWORD"},
    {"dwAvgReadLatency", 48, 4, "DWORD"},
    {"dwAvgWriteLatency", 52, 4, "DWORD"},
    {"dwMaxReadRequestLatency", 56, 4, "DWORD"},
    {"dwMaxWriteRequestLatency", 60, 4, "DWORD"},
    {"dwPostedWrites", 64, 4, "DWORD"},
    {"dwFlushWriteRequests", 68, 4, "DWORD"},
    {"dwSectorsFlushed", 72, 4, "DWORD"},
    {"dwVolumeFlags", 76, 4, "DWORD"},
    {"dwFlushReadRequests", 80, 4, "DWORD"},
    {"dwCoalescedRequests", 84, 4, "DWORD"},
    {"reserved1", 88, 8, "RESERVED []"},
    {"dwReadRequestCountsBySize", 96, 48, "DWORD []"},
    {"dwWriteRequestCountsBySize", 144, 48, "DWORD []"},
    {"dwReadRequestCountsByLBAZone", 192, 64, "DWORD []"},
    {"dwWriteRequestCountsByLBAZone", 256, 64, "DWORD []"},
};
inline constexpr std::size_t RecordSize = 320;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace PmsVolumeDataLayout

namespace PmsPhysicalDataLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"dwReadRequests", 0, 4, "DWORD"},
    {"dwWriteRequests", 4, 4, "DWORD"},
    {"dwMaxQueueDepth", 8, 4, "DWORD"},
    {"dwAvgRequestLatency", 12, 4, "DWORD"},
    {"dwMaxRequestLatency", 16, 4, "DWORD"},
    {"dwMaxWaitTimeBetweenCompletions", 20, 4, "DWORD"},
    {"dwPhysicalFlags", 24, 4, "DWORD"},
    {"reserved1", 28, 24, "RESERVED []"},
};
inline constexpr std::size_t RecordSize = 52;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace PmsPhysicalDataLayout

} // namespace StructureLayouts
