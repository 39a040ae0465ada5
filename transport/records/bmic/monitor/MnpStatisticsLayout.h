// The monitor-and-performance statistics of a drive (the MNP statistics
// sense), member by member: one table of names, offsets, sizes and types,
// registered whole for decoding by name, from which the drive read takes
// its counters by name. Little-endian.
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>
#include <string_view>

namespace StructureLayouts {

namespace MnpStatisticsLayout {

inline constexpr StructureLayout::Member Members[] = {
    {"bSerialNumber", 0, 20, "char []"},
    {"bFirmwareRevision", 20, 8, "char []"},
    {"bProductRevision", 28, 40, "char []"},
    {"dwReferenceTime", 68, 4, "DWORD"},
    {"qwSectorsRead", 72, 8, "QWORD"},
    {"dwReadErrorsHard", 80, 4, "DWORD"},
    {"dwReadErrorsRetryRecovered", 84, 4, "DWORD"},
    {"qwReadErrorsECCCorrected", 88, 8, "QWORD"},
    {"qwSectorsWritten", 96, 8, "QWORD"},
    {"dwWriteErrorsHard", 104, 4, "DWORD"},
    {"dwWriteErrorsRetryRecovered", 108, 4, "DWORD"},
    {"qwSeekCount", 112, 8, "QWORD"},
    {"qwSeekErrors", 120, 8, "QWORD"},
    {"dwSpinCycles", 128, 4, "DWORD"},
    {"wSpinUpTime", 132, 2, "WORD"},
    {"wPerformanceTest1", 134, 2, "WORD"},
    {"wPerformanceTest2", 136, 2, "WORD"},
    {"wPerformanceTest3", 138, 2, "WORD"},
    {"wPerformanceTest4", 140, 2, "WORD"},
    {"dwReallocationSectors", 142, 4, "DWORD"},
    {"dwReallocatedSectors", 146, 4, "DWORD"},
    {"wDRQTimeOuts", 150, 2, "WORD"},
    {"wOtherTimeOuts", 152, 2, "WORD"},
    {"wDriveRebuildCount", 154, 2, "WORD"},
    {"wSpinRetries", 156, 2, "WORD"},
    {"wRecoversFailedRead", 158, 2, "WORD"},
    {"wRecoversFailedWrite", 160, 2, "WORD"},
    {"wFormatErrors", 162, 2, "WORD"},
    {"wSelfTestFailures", 164, 2, "WORD"},
    {"dwNotReadyFailures", 166, 4, "DWORD"},
    {"dwRemapAbortFailures", 170, 4, "DWORD"},
    {"dwIRQDeglitchCount", 174, 4, "DWORD"},
    {"dwBusFaults", 178, 4, "DWORD"},
    {"dwHotPlugCount", 182, 4, "DWORD"},
    {"wTrackRewriteErrors", 186, 2, "WORD"},
    {"wWriteErrorsAfterRemap", 188, 2, "WORD"},
    {"bBackgroundFirmwareRevision", 190, 8, "BYTE []"},
    {"wMediaFailures", 198, 2, "WORD"},
    {"wHardwareErrors", 200, 2, "WORD"},
    {"wAbortedCommandFailures", 202, 2, "WORD"},
    {"wSpinUpFailures", 204, 2, "WORD"},
    {"wBadTargetCount", 206, 2, "WORD"},
    {"dwPredictiveFailureErrors", 208, 4, "DWORD"},
    {"reserved", 212, 300, "RESERVED []"},
};

inline constexpr std::size_t RecordSize = 512;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 512 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }

static_assert(RecordSize == 512 && field("dwPredictiveFailureErrors").offset == 208);
} // namespace MnpStatisticsLayout

} // namespace StructureLayouts
