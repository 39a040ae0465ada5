// The monitor-and-performance thresholds: the error and performance counts
// at which a drive is reported. Little-endian.
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>
#include <string_view>

namespace StructureLayouts {

namespace SenseMnpThresholdsLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"wThresholdFlags", 0, 2, "WORD"},
    {"dwReferenceTime", 2, 4, "DWORD"},
    {"dwReadErrorsHard", 6, 4, "DWORD"},
    {"dwReadErrorsRetryRecovered", 10, 4, "DWORD"},
    {"qwReadErrorsECCCorrected", 14, 8, "QWORD"},
    {"dwWriteErrorsHard", 22, 4, "DWORD"},
    {"dwWriteErrorsRetryRecovered", 26, 4, "DWORD"},
    {"qwSeekErrors", 30, 8, "QWORD"},
    {"dwSpinCycles", 38, 4, "DWORD"},
    {"wSpinUpTime", 42, 2, "WORD"},
    {"wPerformanceTest1", 44, 2, "WORD"},
    {"wPerformanceTest2", 46, 2, "WORD"},
    {"wPerformanceTest3", 48, 2, "WORD"},
    {"wPerformanceTest4", 50, 2, "WORD"},
    {"dwReallocatedSectors", 52, 4, "DWORD"},
    {"wDRQTimeouts", 56, 2, "WORD"},
    {"wOtherTimeOuts", 58, 2, "WORD"},
    {"wDriveRebuildCount", 60, 2, "WORD"},
    {"wSpinRetries", 62, 2, "WORD"},
    {"wRecoversFailedRead", 64, 2, "WORD"},
    {"wRecoversFailedWrite", 66, 2, "WORD"},
    {"wFormatErrors", 68, 2, "WORD"},
    {"wSelfTestFailures", 70, 2, "WORD"},
    {"dwNotReadyFailures", 72, 4, "DWORD"},
    {"dwRemapAbortFailures", 76, 4, "DWORD"},
    {"dwIRQDeglitchCount", 80, 4, "DWORD"},
    {"dwBusFaults", 84, 4, "DWORD"},
    {"dwHotPlugCount", 88, 4, "DWORD"},
    {"wTrackRewriteErrors", 92, 2, "WORD"},
    {"wWriteErrorsAfterRemap", 94, 2, "WORD"},
    {"wMediaFailures", 96, 2, "WORD"},
    {"wHardwareErrors", 98, 2, "WORD"},
    {"wAbortedCommandFailures", 100, 2, "WORD"},
    {"wSpinUpFailures", 102, 2, "WORD"},
    {"wBadTargetCount", 104, 2, "WORD"},
    {"dwMaxPredictiveFailureErrors", 106, 4, "DWORD"},
    {"reserved", 110, 50, "RESERVED []"},
};
inline constexpr std::size_t RecordSize = 160;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace SenseMnpThresholdsLayout

} // namespace StructureLayouts
