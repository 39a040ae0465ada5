// The event notification request, with its size and a by-name accessor.
// ProfileAndNvramLayouts.cpp registers it for decoding whole buffers by
// name.
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>
#include <string_view>

namespace StructureLayouts {

namespace NotifyOnEventLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"dwRelativeControllerTime", 0, 4, "DWORD"},
    {"wEventClassCode", 4, 2, "WORD"},
    {"wEventSubClassCode", 6, 2, "WORD"},
    {"wEventDetailCode", 8, 2, "WORD"},
    {"bEventSpecificDataFields", 10, 64, "BYTE []"},
    {"sMessage", 74, 80, "char []"},
    {"dwEventTag", 154, 4, "DWORD"},
    {"bEventDay", 158, 1, "BYTE"},
    {"bEventMonth", 159, 1, "BYTE"},
    {"wEventYear", 160, 2, "WORD"},
    {"dwEventSeconds", 162, 4, "DWORD"},
    {"reserved2", 166, 18, "RESERVED []"},
    {"dwSSPFlags", 184, 4, "DWORD"},
    {"reserved1", 188, 324, "RESERVED []"},
};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace NotifyOnEventLayout

} // namespace StructureLayouts
