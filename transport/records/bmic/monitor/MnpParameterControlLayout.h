// The monitor-and-performance parameter control record. Little-endian.
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>
#include <string_view>

namespace StructureLayouts {

namespace MnpParameterControlLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"wSerialNumber", 0, 2, "WORD"},
    {"wFirmwareRevision", 2, 2, "WORD"},
    {"wProductRevision", 4, 2, "WORD"},
    {"wReferenceTime", 6, 2, "WORD"},
    {"wSectorsRead", 8, 2, "WORD"},
    {"wReadErrorsHard", 10, 2, "WORD"},
    {"wReadErrorsRetryRecovered", 12, 2, "WORD"},
    {"wReadErrorsECCCorrected", 14, 2, "WORD"},
    {"wSectorsWritten", 16, 2, "WORD"},
    {"wWriteErrorsHard", 18, 2, "WORD"},
    {"wWriteErrorsRetryRecovered", 20, 2, "WORD"},
    {"wSeekCount", 22, 2, "WORD"},
    {"wSeekErrors", 24, 2, "WORD"},
    {"wSpinCycles", 26, 2, "WORD"},
    {"wSpinUpTime", 28, 2, "WORD"},
    {"wPerformanceTest1", 30, 2, "WORD"},
    {"wPerformanceTest2", 32, 2, "WORD"},
    {"wPerformanceTest3", 34, 2, "WORD"},
    {"wPerformanceTest4", 36, 2, "WORD"},
    {"wReallocationSects", 38, 2, "WORD"},
    {"wReallocatedSects", 40, 2, "WORD"},
    {"wDRQTimeouts", 42, 2, "WORD"},
    {"wOtherTimeouts", 44, 2, "WORD"},
    {"wDriveRebuildCount", 46, 2, "WORD"},
    {"wSpinRetries", 48, 2, "WORD"},
    {"wRecoversFailedRead", 50, 2, "WORD"},
    {"wRecoversFailedWrite", 52, 2, "WORD"},
    {"wFormatErrors", 54, 2, "WORD"},
    {"wSelfTestFailures", 56, 2, "WORD"},
    {"wNotReadyFailures", 58, 2, "WORD"},
    {"wRemapAbortFailures", 60, 2, "WORD"},
    {"wIRQDeglitchCount", 62, 2, "WORD"},
    {"wBusFaults", 64, 2, "WORD"},
    {"wHotPlugCount", 66, 2, "WORD"},
    {"wTrackRewriteErrors", 68, 2, "WORD"},
    {"wWriteErrorsAfterRemap", 70, 2, "WORD"},
    {"wBackgroundFirmwareRevision", 72, 2, "WORD"},
    {"wMediaFailures", 74, 2, "WORD"},
    {"wHardwareErrors", 76, 2, "WORD"},
    {"wAbortedCommandFailures", 78, 2, "WORD"},
    {"wSpinUpFailures", 80, 2, "WORD"},
    {"wBadTargetCount", 82, 2, "WORD"},
    {"wPredictiveFailureErrors", 84, 2, "WORD"},
    {"reserved", 86, 42, "RESERVED []"},
};
inline constexpr std::size_t RecordSize = 128;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace MnpParameterControlLayout

} // namespace StructureLayouts
