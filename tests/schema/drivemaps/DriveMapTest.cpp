// Drive bitmaps: bit numbering, bounds, and the set operations over maps of
// different sizes.
#include "schema/drivemaps/DriveMap.h"

#include <gtest/gtest.h>

namespace {

// Builds a map exactly as long as the list, with the first value as byte 0, so bits 0 to 7 come
// from it.
DriveMap bytes(std::initializer_list<uint8_t> values)
{
    DriveMap map(values.size());
    uint64_t i = 0;
    for (uint8_t value : values)
        map.setByteAt(i++, value);
    return map;
}

TEST(DriveMap, BitNIsInByteNOverEightLeastSignificantFirst)
{
    DriveMap map(2);
    EXPECT_EQ(16u, map.size());
    map.set(0);
    // Bit 9 is bit 1 of byte 1, since 9 / 8 is 1 with remainder 1, which makes that byte 0x02.
    map.set(9);
    map.set(16); // beyond the map
    EXPECT_EQ(0x01, map.byteAt(0));
    EXPECT_EQ(0x02, map.byteAt(1));
    EXPECT_TRUE(map.isSet(9));
    EXPECT_FALSE(map.isSet(16));
    EXPECT_FALSE(map.isSet(1u << 20));
    EXPECT_EQ(2u, map.count());
    map.reset(0);
    EXPECT_EQ(1u, map.count());

    // A byte count set without fresh bits reads as zeros and ignores writes.
    DriveMap grown = map;
    // Raises the size without giving the new bytes storage, so bit 30 stays clear until
    // InitializeDriveMap supplies zeroed bytes for the new size. That call also drops bit 9,
    // copied from map.
    grown.setByteCount(4);
    grown.set(30);
    EXPECT_FALSE(grown.isSet(30));
    grown.InitializeDriveMap();
    EXPECT_EQ(0u, grown.count());
    grown.set(30);
    EXPECT_TRUE(grown.isSet(30));

    const DriveMap empty;
    EXPECT_EQ(0u, empty.size());
    EXPECT_EQ(0u, empty.count());
}

TEST(DriveMap, SetOperationsTouchOnlyTheCommonPrefix)
{
    struct Case {
        const char* what;
        void (DriveMap::*operation)(const DriveMap&);
        DriveMap left, right, result;
    };
    // The second byte shows what happens beyond the shorter map: it is kept, except by assign,
    // which clears it. Subtract gives 0x0F without 0x05, which is 0x0A.
    const Case cases[] = {
        {"or-in longer", &DriveMap::orIn, bytes({0x01}), bytes({0x02, 0xFF}), bytes({0x03})},
        {"or-in shorter", &DriveMap::orIn, bytes({0x01, 0x10}), bytes({0x02}), bytes({0x03, 0x10})},
        {"and-in", &DriveMap::andIn, bytes({0x0F, 0x10}), bytes({0x3C}), bytes({0x0C, 0x10})},
        {"subtract", &DriveMap::subtract, bytes({0x0F, 0xFF}), bytes({0x05}), bytes({0x0A, 0xFF})},
        {"assign clears beyond", &DriveMap::assign, bytes({0x0F, 0xFF}), bytes({0x05}), bytes({0x05, 0x00})},
    };
    for (const Case& c : cases) {
        DriveMap left = c.left;
        (left.*c.operation)(c.right);
        EXPECT_EQ(c.result, left) << c.what;
    }
    // Length counts in equality, even when the extra byte is zero.
    EXPECT_NE(bytes({0x01}), bytes({0x01, 0x00}));
}

} // namespace
