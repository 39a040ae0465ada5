// The message buffer.
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>
#include <string_view>

namespace StructureLayouts {

namespace MessageLayout {
inline constexpr StructureLayout::Member Members[] = {{"pMessage", 0, 256, "BYTE []"}};
inline constexpr std::size_t RecordSize = 256;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace MessageLayout

} // namespace StructureLayouts
