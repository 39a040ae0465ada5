// The driver revision record of FSACTL_MINIPORT_REV_CHECK (12 bytes),
// little-endian.
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>
#include <string_view>

namespace StructureLayouts {
namespace AacLayout {

namespace Revision {
inline constexpr StructureLayout::Member Members[] = {
    {"Compatibility", 0, 4, "DWORD"},
    {"Dash", 4, 1, "BYTE"},
    {"Type", 5, 1, "BYTE"},
    {"Minor", 6, 1, "BYTE"},
    {"Major", 7, 1, "BYTE"},
    {"Build", 8, 4, "DWORD"},
};
inline constexpr std::size_t RecordSize = 12;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 12 bytes");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

static_assert(at("Dash") == 4 && at("Type") == 5 && at("Minor") == 6 && at("Major") == 7 && at("Build") == 8,
              "the revision record places");
} // namespace Revision

} // namespace AacLayout
} // namespace StructureLayouts
