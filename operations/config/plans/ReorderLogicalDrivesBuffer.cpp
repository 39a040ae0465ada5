#include "operations/config/plans/ReorderLogicalDrivesBuffer.h"

#include "common/bytes/WireBytes.h"

namespace ReorderLogicalDrives {

namespace Layout = StructureLayouts::ReorderLogicalDrivesLayout;

constexpr auto OffsetToExtendedUnitNumber = Layout::at("wOffsetToExtendedUnitNumber");
constexpr auto MaximumLogicalDevicesSupported = Layout::at("wMaximumLogicalDevicesSupported");
constexpr auto TotalStructureLength = Layout::at("dwTotalStructureLength");
constexpr auto FixedStructureLength = Layout::at("dwFixedStructureLength");

std::vector<uint8_t> exchange(unsigned short logicalUnits, uint16_t from, uint16_t to)
{
    if (logicalUnits > Layout::MostLogicalUnits || from >= logicalUnits || to >= logicalUnits)
        return {};
    std::vector<uint8_t> buffer(Layout::BufferBytes, 0);
    Common::WireBytes bytes(buffer.data(), buffer.size());
    const std::size_t mapBytes = 2u * logicalUnits;
    if (logicalUnits > Layout::SmallLogicalUnits) {
        bytes.setLe16(OffsetToExtendedUnitNumber, Layout::HeaderedMapOffset);
        bytes.setLe16(MaximumLogicalDevicesSupported, logicalUnits);
        bytes.setLe32(TotalStructureLength, static_cast<uint32_t>(Layout::HeaderedMapOffset + mapBytes));
        bytes.setLe32(FixedStructureLength, Layout::HeaderedMapOffset);
    }
    // The header, when written, says where the map goes; without one the
    // field reads 0 and the map begins the buffer.
    const std::size_t map = bytes.le16(OffsetToExtendedUnitNumber);
    for (uint16_t k = 0; k < logicalUnits; ++k)
        bytes.setLe16(map + 2u * k, k);
    bytes.setLe16(map + 2u * from, to);
    bytes.setLe16(map + 2u * to, from);
    return buffer;
}

} // namespace ReorderLogicalDrives
