// The buffer of Reorder Logical Drives (56h): a map of every logical-drive
// number, entry k (16 bits, little-endian) the number logical drive k is
// to take. Up to 32 logical units the map fills the buffer from byte 0;
// above that the buffer starts with a 32-byte zero area and a header that
// places the map right after it. A controller with more logical units than
// the 512-byte buffer has room for cannot be sent the map.
// The buffer's member table, registered whole for decoding by name, gives
// every place its readers take.
#pragma once

#include "common/records/StructureLayout.h"
#include "transport/records/bmic/SmallUnitCounts.h"

#include <cstddef>
#include <string_view>

namespace StructureLayouts {

namespace ReorderLogicalDrivesLayout {

inline constexpr StructureLayout::Member Members[] = {
    {"pbUnitNumber", 0, 32, "BYTE []"},
    {"wOffsetToExtendedUnitNumber", 32, 2, "WORD"},
    {"wMaximumLogicalDevicesSupported", 34, 2, "WORD"},
    {"dwTotalStructureLength", 36, 4, "DWORD"},
    {"dwFixedStructureLength", 40, 4, "DWORD"},
    {"reserved", 44, 468, "RESERVED []"},
};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

constexpr std::size_t BufferBytes = RecordSize;
using StructureLayouts::SmallLogicalUnits;
static_assert(field("pbUnitNumber").size == SmallLogicalUnits, "the short map holds a byte per unit of a small controller");
// Where the map begins behind the header: the byte after its last field.
constexpr std::size_t HeaderedMapOffset = field("dwFixedStructureLength").end();
static_assert(BufferBytes == 512 && at("wOffsetToExtendedUnitNumber") == 32 &&
              field("wOffsetToExtendedUnitNumber").size == 2 &&
              at("wMaximumLogicalDevicesSupported") == 34 &&
              field("wMaximumLogicalDevicesSupported").size == 2 && at("dwTotalStructureLength") == 36 &&
              field("dwTotalStructureLength").size == 4 && at("dwFixedStructureLength") == 40 &&
              field("dwFixedStructureLength").size == 4 && HeaderedMapOffset == 44);

// The most logical units whose map fits the buffer.
constexpr unsigned short MostLogicalUnits = (BufferBytes - HeaderedMapOffset) / 2;

} // namespace ReorderLogicalDrivesLayout

} // namespace StructureLayouts
