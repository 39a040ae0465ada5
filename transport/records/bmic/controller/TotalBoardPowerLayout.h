// The board's total power draw. Little-endian.
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>
#include <string_view>

namespace StructureLayouts {

namespace TotalBoardPowerLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"dwTotalBoardPower", 0, 4, "DWORD"},
};
inline constexpr std::size_t RecordSize = 4;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace TotalBoardPowerLayout

} // namespace StructureLayouts
