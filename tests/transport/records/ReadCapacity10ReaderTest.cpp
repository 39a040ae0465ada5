/*
 * Checks that READ CAPACITY(10) data yields both numbers or neither, for answers cut at various
 * lengths.
 */
#include "transport/records/scsi/ReadCapacity10Layout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

TEST(ReadCapacity10Reader, BothFieldsMustArriveWhole)
{
    // Two big-endian words: 0x00123456 and 0x00001000, which is 4096. The ninth byte, 0xEE, must
    // be ignored; with seven, even the complete address is reported as 0.
    const Bytes answer = {0x00, 0x12, 0x34, 0x56, 0x00, 0x00, 0x10, 0x00, 0xEE};
    struct Case {
        std::size_t delivered;
        bool capacity;
        uint32_t lastLba;
        uint32_t blockLength;
    } const cases[] = {
        {9, true, 0x123456, 4096},
        {8, true, 0x123456, 4096},
        {7, false, 0, 0},
        {4, false, 0, 0},
        {0, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delivered);
        const StructureLayouts::ReadCapacity10Layout::ReadCapacity10 read =
            StructureLayouts::ReadCapacity10Layout::read(answer.data(), c.delivered);
        EXPECT_EQ(c.capacity, read.hasCapacity);
        EXPECT_EQ(c.lastLba, read.lastLba);
        EXPECT_EQ(c.blockLength, read.blockLength);
    }
}

} // namespace
