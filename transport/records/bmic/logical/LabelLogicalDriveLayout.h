// The request that writes a logical drive's label. Little-endian.
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>
#include <string_view>

namespace StructureLayouts {

namespace LabelLogicalDriveLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"dwLogicalDriveIdentifier", 0, 4, "DWORD"},
    {"pbLogicalDriveLabel", 4, 64, "BYTE []"},
    {"reserved", 68, 444, "RESERVED []"},
};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
static_assert(RecordSize == 512 && at("dwLogicalDriveIdentifier") == 0 && at("pbLogicalDriveLabel") == 4 &&
              field("pbLogicalDriveLabel").size == 64);
} // namespace LabelLogicalDriveLayout

} // namespace StructureLayouts
