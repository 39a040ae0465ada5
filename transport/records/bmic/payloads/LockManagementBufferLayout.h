// The lock management buffer: the lock word. Little-endian.
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>
#include <string_view>

namespace StructureLayouts {

namespace LockManagementBufferLayout {
inline constexpr StructureLayout::Member Members[] = {{"dwLock", 0, 4, "DWORD"}};
inline constexpr std::size_t RecordSize = 4;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace LockManagementBufferLayout

} // namespace StructureLayouts
