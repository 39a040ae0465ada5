// The five-byte transfer descriptor (the address's high byte with the
// direction, its low word, the transfer count), with its size and a by-name
// accessor. ControllerAndCacheLayouts.cpp registers it for decoding whole
// buffers by name.
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>
#include <string_view>

namespace StructureLayouts {

namespace TransferDataLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"address_high_direction", 0, 1, "BYTE"},
    {"address_low", 1, 2, "WORD"},
    {"transfer_count", 3, 2, "WORD"},
};
inline constexpr std::size_t RecordSize = 5;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace TransferDataLayout

} // namespace StructureLayouts
