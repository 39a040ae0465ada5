// The two delay blocks the controller-parameter writes build from zero, member
// by member: the surface-scan delay (Set 60h) and the monitor-and-performance
// delay. One table each, registered whole for decoding by name, from which
// the writes take their offsets by name. Little-endian.
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>
#include <string_view>

namespace StructureLayouts {

namespace SurfaceDelayLayout {

inline constexpr StructureLayout::Member Members[] = {
    {"wDelay", 0, 2, "WORD"},
    {"bParallelScanCount", 2, 1, "BYTE"},
    {"reserved", 3, 509, "RESERVED []"},
};

inline constexpr std::size_t RecordSize = 512;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 512 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }

} // namespace SurfaceDelayLayout

namespace MnpDelayLayout {

inline constexpr StructureLayout::Member Members[] = {
    {"wDelay", 0, 2, "WORD"},
    {"reserved", 2, 510, "RESERVED []"},
};

inline constexpr std::size_t RecordSize = 512;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 512 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }

static_assert(field("wDelay").offset == 0);
} // namespace MnpDelayLayout

} // namespace StructureLayouts
