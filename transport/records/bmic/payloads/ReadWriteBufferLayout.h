// The block a read or write buffer command moves.
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>
#include <string_view>

namespace StructureLayouts {

namespace ReadWriteBufferLayout {
inline constexpr StructureLayout::Member Members[] = {{"ARRAY", 0, 512, "BYTE []"}};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace ReadWriteBufferLayout

} // namespace StructureLayouts
