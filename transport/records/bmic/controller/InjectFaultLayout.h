// The fault-injection request: when and how often to fail, which failures
// and errors, on which buses and drives, and the status and sense the
// injected fault reports. Little-endian.
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>
#include <string_view>

namespace StructureLayouts {

namespace InjectFaultLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"dwTimeToFirstFault", 0, 4, "DWORD"},
    {"dwTimeBetweenFaults", 4, 4, "DWORD"},
    {"dwFailureTypes", 8, 4, "DWORD"},
    {"dwErrorTypes", 12, 4, "DWORD"},
    {"dwBusMap", 16, 4, "DWORD"},
    {"pbDriveMap", 20, 16, "BYTE []"},
    {"reserved", 36, 2, "RESERVED []"},
    {"bCAMStatus", 38, 1, "BYTE"},
    {"bSCSIStatus", 39, 1, "BYTE"},
    {"bSenseKey", 40, 1, "BYTE"},
    {"bSenseCode", 41, 1, "BYTE"},
    {"bSenseCodeQualifier", 42, 1, "BYTE"},
    {"bSenseByte0", 43, 1, "BYTE"},
    {"dwSenseDataInfo", 44, 4, "DWORD"},
    {"reserved1", 48, 464, "RESERVED []"},
};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
static_assert(RecordSize == 512 && at("dwTimeToFirstFault") == 0 && at("dwTimeBetweenFaults") == 4 &&
              at("dwFailureTypes") == 8);
} // namespace InjectFaultLayout

} // namespace StructureLayouts
