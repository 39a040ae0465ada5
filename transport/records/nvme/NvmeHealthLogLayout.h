// The NVMe SMART / health information log page (log identifier 02h), 512
// bytes, little-endian: the critical warnings, the composite temperature
// in kelvin, the spare, the estimate of life used and the 128-bit
// counters. The reader takes only the bytes delivered: a member the page
// stops short of reads 0.
#pragma once

#include "common/bytes/ByteReader.h"
#include "common/records/StructureLayout.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace StructureLayouts {
namespace NvmeLayout {
namespace HealthLog {

inline constexpr StructureLayout::Member Members[] = {
    // Bits 0-5: spare below threshold, temperature, reliability degraded,
    // read-only media, volatile memory backup failed, persistent memory
    // read-only.
    {"CriticalWarning", 0, 1, "BYTE"},
    {"CompositeTemperature", 1, 2, "WORD"},
    {"AvailableSpare", 3, 1, "BYTE"},
    {"AvailableSpareThreshold", 4, 1, "BYTE"},
    {"PercentageUsed", 5, 1, "BYTE"},
    {"EnduranceGroupCriticalWarningSummary", 6, 1, "BYTE"},
    {"Reserved7", 7, 25, "RESERVED []"},
    {"DataUnitsRead", 32, 16, "BYTE []"},
    {"DataUnitsWritten", 48, 16, "BYTE []"},
    {"HostReadCommands", 64, 16, "BYTE []"},
    {"HostWriteCommands", 80, 16, "BYTE []"},
    {"ControllerBusyTime", 96, 16, "BYTE []"},
    {"PowerCycles", 112, 16, "BYTE []"},
    {"PowerOnHours", 128, 16, "BYTE []"},
    {"UnsafeShutdowns", 144, 16, "BYTE []"},
    {"MediaAndDataIntegrityErrors", 160, 16, "BYTE []"},
    {"ErrorInformationLogEntries", 176, 16, "BYTE []"},
    {"WarningCompositeTemperatureTime", 192, 4, "DWORD"},
    {"CriticalCompositeTemperatureTime", 196, 4, "DWORD"},
    {"TemperatureSensors", 200, 16, "WORD []"},
    {"Reserved216", 216, 296, "RESERVED []"},
};

inline constexpr std::size_t RecordSize = 512;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 512 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

static_assert(at("CriticalWarning") == 0 && at("CompositeTemperature") == 1 && at("PercentageUsed") == 5 &&
                  at("PowerOnHours") == 128,
              "the members read sit where the standard puts them");

inline constexpr uint8_t LogIdentifier = 0x02;

// The critical warning bits, the composite temperature in kelvin (0 from
// a drive that reports none), the percentage used (it may pass 100) and
// the low 64 bits of the power-on hours.
struct Health {
    uint8_t criticalWarning = 0;
    uint16_t kelvin = 0;
    uint8_t percentageUsed = 0;
    uint64_t powerOnHours = 0;
};

inline Health read(const void* data, std::size_t delivered)
{
    constexpr std::size_t Warning = at("CriticalWarning");
    constexpr std::size_t Temperature = at("CompositeTemperature");
    constexpr std::size_t Used = at("PercentageUsed");
    constexpr std::size_t Hours = at("PowerOnHours");
    const Common::ByteReader bytes(data, delivered);
    Health health;
    health.criticalWarning = bytes.u8(Warning);
    health.kelvin = bytes.le16(Temperature);
    health.percentageUsed = bytes.u8(Used);
    health.powerOnHours = bytes.le64(Hours);
    return health;
}

} // namespace HealthLog
} // namespace NvmeLayout
} // namespace StructureLayouts
