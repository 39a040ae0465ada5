// The payload of one flash transfer of the flash-backed write cache's
// firmware.
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>
#include <string_view>

namespace StructureLayouts {

namespace FlashFbwcPayloadLayout {
inline constexpr StructureLayout::Member Members[] = {{"ARRAY", 0, 49152, "BYTE []"}};
inline constexpr std::size_t RecordSize = 49152;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace FlashFbwcPayloadLayout

} // namespace StructureLayouts
