// The power-mode records: the reply that reports the operational and the
// configured power mode with its warnings, and the request that sets the
// mode. Little-endian.
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>
#include <string_view>

namespace StructureLayouts {

namespace GetPowerModeLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"dwPowerModeOperational", 0, 4, "DWORD"},
    {"dwPowerModeConfigured", 4, 4, "DWORD"},
    {"dwWarningMap", 8, 4, "DWORD"},
};
inline constexpr std::size_t RecordSize = 12;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
static_assert(at("dwPowerModeOperational") == 0 && at("dwPowerModeConfigured") == 4 && at("dwWarningMap") == 8);
} // namespace GetPowerModeLayout

namespace SetPowerModeLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"dwPowerMode", 0, 4, "DWORD"},
};
inline constexpr std::size_t RecordSize = 4;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
static_assert(RecordSize == 4 && at("dwPowerMode") == 0);
} // namespace SetPowerModeLayout

} // namespace StructureLayouts
