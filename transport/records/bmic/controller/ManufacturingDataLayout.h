// The manufacturing data record, with its size and a by-name accessor.
// ProfileAndNvramLayouts.cpp registers it for decoding whole buffers by
// name.
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>
#include <string_view>

namespace StructureLayouts {

namespace ManufacturingDataLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"pWWID", 0, 8, "BYTE []"},
    {"pSerialNumber", 8, 15, "BYTE []"},
    {"pSparePartNumber", 23, 15, "BYTE []"},
    {"pWellnessLog", 38, 12, "BYTE []"},
    {"bRevision", 50, 1, "BYTE"},
};
inline constexpr std::size_t RecordSize = 51;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace ManufacturingDataLayout

} // namespace StructureLayouts
