// The request that marks a sector bad by inverting bytes of it on one
// drive. Little-endian.
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>
#include <string_view>

namespace StructureLayouts {

namespace MarkBadSectorLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"bDriveNumber", 0, 1, "BYTE"},
    {"bBytesToInvert", 1, 1, "BYTE"},
    {"wStartingByteToInvert", 2, 2, "WORD"},
    {"dwTargetBlock", 4, 4, "DWORD"},
};
inline constexpr std::size_t RecordSize = 8;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace MarkBadSectorLayout

} // namespace StructureLayouts
