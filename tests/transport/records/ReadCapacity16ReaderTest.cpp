/*
 * Checks which READ CAPACITY(16) fields survive a short answer, where capacity and exponent are
 * judged separately.
 */
#include "transport/records/scsi/ReadCapacity16Layout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

TEST(ReadCapacity16Reader, CapacityAndExponentEachNeedTheirBytes)
{
    std::vector<uint8_t> data(StructureLayouts::ReadCapacity16Layout::RecordSize, 0);
    for (int i = 0; i < 8; ++i)
        data[i] = static_cast<uint8_t>(0x11 * (i + 1));
    // Bytes 8 to 11 are big-endian, so this one alone makes 0x00001000.
    data[10] = 0x10; // 4096-byte blocks
    // Only the low four bits count: 0xF3 & 0x0F = 3, and 2 to the power of 3 is 8.
    data[13] = 0xF3; // eight logical blocks per physical one, bits above the exponent set
    struct Case {
        std::size_t delivered;
        bool capacity;
        bool exponent;
        uint64_t lastLba;
        uint32_t blockLength;
        unsigned expectedExponent;
    } const cases[] = {
        {32, true, true, 0x1122334455667788ull, 4096, 3},
        {14, true, true, 0x1122334455667788ull, 4096, 3},
        {13, true, false, 0x1122334455667788ull, 4096, 0},
        // The address arrived, the block length did not: no capacity.
        {11, false, false, 0x1122334455667788ull, 0, 0},
        {0, false, false, 0, 0, 0},
    };
    // Byte 13 arrives only with 14 delivered. At 11 the address is still returned, so callers must
    // look at hasCapacity, not at lastLba.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delivered);
        const StructureLayouts::ReadCapacity16Layout::ReadCapacity16 read = StructureLayouts::ReadCapacity16Layout::read(data.data(), c.delivered);
        EXPECT_EQ(c.capacity, read.hasCapacity);
        EXPECT_EQ(c.exponent, read.hasExponent);
        EXPECT_EQ(c.lastLba, read.lastLba);
        EXPECT_EQ(c.blockLength, read.blockLength);
        EXPECT_EQ(c.expectedExponent, read.exponent);
    }
}

} // namespace
