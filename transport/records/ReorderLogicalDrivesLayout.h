// The buffer of Reorder Logical Drives (56h): a map of every logical-drive
// number, entry k (16 bits, little-endian) the number logical drive k is
// to take. Up to 32 logical units the map fills the buffer from byte 0;
// above that the buffer starts with a 32-byte zero area and a header that
// places the map at byte 44. A controller with more logical units than the
// 512-byte buffer has room for cannot be sent the map.
// Every place below is taken by name from the buffer's member table.
#pragma once

#include "transport/records/ControllerAndSurfaceLayouts.h"

#include <cstddef>

namespace ReorderLogicalDrives {

namespace Layout = StructureLayouts::ReorderLogicalDrivesLayout;
constexpr std::size_t BufferBytes = Layout::RecordSize;
constexpr unsigned short SmallLogicalUnits = 32;
constexpr std::size_t MapOffsetField = Layout::at("wOffsetToExtendedUnitNumber"); // 16 bits: where the map begins
constexpr std::size_t EntryCountField = Layout::at("wMaximumLogicalDevicesSupported"); // 16 bits
constexpr std::size_t MapEndField = Layout::at("dwTotalStructureLength"); // 32 bits: the byte after the map
constexpr std::size_t HeaderEndField = Layout::at("dwFixedStructureLength"); // 32 bits
constexpr std::size_t HeaderedMapOffset = Layout::field("dwFixedStructureLength").end();
static_assert(BufferBytes == 512 && MapOffsetField == 32 && EntryCountField == 34 && MapEndField == 36 &&
              HeaderEndField == 40 && HeaderedMapOffset == 44);

// The most logical units whose map fits the buffer.
constexpr unsigned short MostLogicalUnits = (BufferBytes - HeaderedMapOffset) / 2;

} // namespace ReorderLogicalDrives
