// The drive maps of a logical drive's configuration block on a controller
// of up to 128 physical units: written in place, with the legacy maps and
// the two locators cleared and every other byte as the controller sent it,
// among them the structure's total length at 256 and the fields after it.
#include "operations/config/plans/LogicalDriveMapField.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

void putLe(std::vector<uint8_t>& bytes, std::size_t offset, uint32_t value, std::size_t width)
{
    for (std::size_t i = 0; i < width; ++i)
        bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

PhysicalDriveMap mapOf(std::initializer_list<unsigned> drives)
{
    PhysicalDriveMap map(16);
    for (unsigned drive : drives)
        map.set(drive);
    return map;
}

TEST(LogicalDriveMapField, AnInPlaceMapKeepsTheFieldsAfterTheLocators)
{
    std::vector<uint8_t> sensed(1024);
    for (std::size_t i = 0; i < sensed.size(); ++i)
        sensed[i] = static_cast<uint8_t>(0x5A ^ i);
    putLe(sensed, 250, 0x300, 2); // extended data map
    putLe(sensed, 252, 0x310, 2); // extended spare map
    putLe(sensed, 254, 0x320, 2); // extended drive order list
    putLe(sensed, 256, 1024, 4);  // total structure length
    putLe(sensed, 260, 128, 2);   // physical devices supported
    putLe(sensed, 262, 16, 2);    // physical drives per logical unit
    putLe(sensed, 264, 512, 4);   // fixed structure length

    std::vector<uint8_t> block = sensed;
    Common::WireBytes fields(block.data(), block.size());
    ASSERT_TRUE(dataDriveMapField().store(fields, 128, mapOf({0, 1, 2})));
    ASSERT_TRUE(spareDriveMapField().store(fields, 128, mapOf({5})));

    std::vector<uint8_t> expected = sensed;
    putLe(expected, 46, 0, 4); // the legacy maps
    putLe(expected, 52, 0, 4);
    for (std::size_t i = 98; i < 130; ++i)
        expected[i] = 0;
    expected[98] = 0x07;
    expected[114] = 0x20;
    putLe(expected, 250, 0, 2); // the locators, so no extended map is left behind
    putLe(expected, 252, 0, 2);
    EXPECT_EQ(block, expected);
    EXPECT_EQ(fields.le32(256), 1024u);
}

} // namespace
