// The request that clears the controller's configuration: which parts to
// clear and the drive they concern. Little-endian.
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>
#include <string_view>

namespace StructureLayouts {

namespace ClearControllerConfigLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"dwActionBits", 0, 4, "DWORD"},
    {"dwDriveSpecifier", 4, 4, "DWORD"},
    {"reserved1", 8, 504, "RESERVED []"},
};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
static_assert(RecordSize == 512 && at("dwActionBits") == 0 && at("dwDriveSpecifier") == 4);
} // namespace ClearControllerConfigLayout

} // namespace StructureLayouts
