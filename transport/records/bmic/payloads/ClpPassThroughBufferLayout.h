// The command-line pass-through buffer: the command text sent and the
// response text the controller returns.
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>
#include <string_view>

namespace StructureLayouts {

namespace ClpPassThroughBufferLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"bCommand", 0, 256, "BYTE []"},
    {"bResponse", 256, 4096, "BYTE []"},
};
inline constexpr std::size_t RecordSize = 4352;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace ClpPassThroughBufferLayout

} // namespace StructureLayouts
