// The payload of a command that moves one block of text.
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>
#include <string_view>

namespace StructureLayouts {

namespace CharPayloadLayout {
inline constexpr StructureLayout::Member Members[] = {{"sDatax", 0, 512, "char []"}};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace CharPayloadLayout

} // namespace StructureLayouts
