// The layouts of the drives' error logs (an entry, the parallel and the
// serial SCSI logs) and of the monitor-and-performance thresholds,
// violations and parameter control, each table with its size and a by-name
// accessor for the readers that take single members. The statistics, the
// delay and the status have headers of their own. DriveErrorLogLayouts.cpp
// registers them all for decoding whole buffers by name.
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>
#include <string_view>

namespace StructureLayouts {

namespace PhysicalDriveErrorLogEntryLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"bErrorType", 0, 1, "BYTE"},
    {"bSCSIOperationCode", 1, 1, "BYTE"},
    {"bSCSIStatus", 2, 1, "BYTE"},
    {"bCAMStatus", 3, 1, "BYTE"},
    {"bSenseKey", 4, 1, "BYTE"},
    {"bQualifier", 5, 1, "BYTE"},
    {"bSenseCode", 6, 1, "BYTE"},
    {"bBlockValid", 7, 1, "BYTE"},
    {"dwBlock", 8, 4, "DWORD"},
    {"dwReferenceTime", 12, 4, "DWORD"},
    {"wAdditionalInformation", 16, 2, "WORD"},
    {"reserved", 18, 2, "RESERVED []"},
};
inline constexpr std::size_t RecordSize = 20;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace PhysicalDriveErrorLogEntryLayout

namespace ParallelScsiPhysicalDriveErrorLogLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"bEntrySize", 0, 1, "BYTE"},
    {"wEntryCount", 1, 2, "WORD"},
    {"bNextEntryOffset", 3, 1, "BYTE"},
    {"dwErrorsLogged", 4, 4, "DWORD"},
    {"PhysicalDriveErrorLogEntries", 8, 400, "PHYSICAL_DRIVE_ERROR_LOG_ENTRY []"},
    {"dwReferenceTime", 408, 4, "DWORD"},
    {"reserved", 412, 100, "RESERVED []"},
};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace ParallelScsiPhysicalDriveErrorLogLayout

namespace SerialScsiPhysicalDriveErrorLogLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"bEntrySize", 0, 1, "BYTE"},
    {"wEntryCount", 1, 2, "WORD"},
    {"bNextEntryOffset", 3, 1, "BYTE"},
    {"dwErrorsLogged", 4, 4, "DWORD"},
    {"PhysicalDriveErrorLogEntries", 8, 1280, "PHYSICAL_DRIVE_ERROR_LOG_ENTRY []"},
    {"dwReferenceTime", 1288, 4, "DWORD"},
    {"reserved", 1292, 244, "RESERVED []"},
};
inline constexpr std::size_t RecordSize = 1536;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace SerialScsiPhysicalDriveErrorLogLayout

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

namespace SenseMnpViolationsLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"pbThresholdViolationFlags", 0, 256, "BYTE []"},
    {"wOffsetToExtendedThresholdViolationFlags", 256, 2, "WORD"},
    {"wMaximumPhysicalDevicesSupported", 258, 2, "WORD"},
    {"dwTotalStructureLength", 260, 4, "DWORD"},
    {"dwFixedStructureLength", 264, 4, "DWORD"},
    {"reserved", 268, 244, "RESERVED []"},
};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace SenseMnpViolationsLayout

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
