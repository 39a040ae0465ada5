// The placeholder payload of a command whose buffer the controller ignores.
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>
#include <string_view>

namespace StructureLayouts {

namespace DummyPayloadLayout {
inline constexpr StructureLayout::Member Members[] = {{"EMPTY", 0, 512, "BYTE []"}};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace DummyPayloadLayout

} // namespace StructureLayouts
