// The buffer of Reorder Logical Drives (56h): a map of every logical-drive
// number, entry k (16 bits, little-endian) the number logical drive k is
// to take. Up to 32 logical units the map fills the buffer from byte 0;
// above that the buffer starts with a 32-byte zero area and a header that
// places the map at byte 44. A controller with more logical units than the
// 512-byte buffer has room for cannot be sent the map.
#pragma once

#include <cstddef>

namespace ReorderLogicalDrives {

constexpr std::size_t BufferBytes = 512;
constexpr unsigned short SmallLogicalUnits = 32;
constexpr std::size_t MapOffsetField = 32; // 16 bits: where the map begins
constexpr std::size_t EntryCountField = 34; // 16 bits
constexpr std::size_t MapEndField = 36;     // 32 bits: the byte after the map
constexpr std::size_t HeaderEndField = 40;  // 32 bits
constexpr std::size_t HeaderedMapOffset = 44;

// The most logical units whose map fits the buffer.
constexpr unsigned short MostLogicalUnits = (BufferBytes - HeaderedMapOffset) / 2;

} // namespace ReorderLogicalDrives
