// The volume profile records (one volume's data and the totals), each table
// with its size and a by-name accessor. ProfileAndNvramLayouts.cpp registers
// them for decoding whole buffers by name.
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>
#include <string_view>

namespace StructureLayouts {

namespace VolumeProfileDataLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"dwDate", 0, 4, "DWORD"},
    {"qwReadRequest", 4, 192, "QWORD []"},
    {"qwWriteRequest", 196, 192, "QWORD []"},
    {"qwBlocksRead", 388, 192, "QWORD []"},
    {"qwBlocksWritten", 580, 192, "QWORD []"},
    {"qwCacheHits", 772, 192, "QWORD []"},
    {"qwFlushRequest", 964, 192, "QWORD []"},
    {"qwPostedWriteByPass", 1156, 192, "QWORD []"},
    {"reserved", 1348, 392, "RESERVED []"},
};
inline constexpr std::size_t RecordSize = 1740;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace VolumeProfileDataLayout

namespace VolumeProfileDataTotalLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"volumeProfileData", 0, 24360, "VOLUME_PROFILE_DATA []"},
    {"dwStartDate", 24360, 4, "DWORD"},
    {"dwStartTime", 24364, 4, "DWORD"},
};
inline constexpr std::size_t RecordSize = 24368;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace VolumeProfileDataTotalLayout

} // namespace StructureLayouts
