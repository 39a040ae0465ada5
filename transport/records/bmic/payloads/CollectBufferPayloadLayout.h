// The payload of one collect-buffer transfer.
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>
#include <string_view>

namespace StructureLayouts {

namespace CollectBufferPayloadLayout {
inline constexpr StructureLayout::Member Members[] = {{"ARRAY", 0, 16384, "BYTE []"}};
inline constexpr std::size_t RecordSize = 16384;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace CollectBufferPayloadLayout

} // namespace StructureLayouts
