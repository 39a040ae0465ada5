// The bounds-checked reader and writer of request and answer bytes: words
// are little-endian at any offset (big-endian where asked), and an access that does not fit the
// buffer raises the failure status it was given.
#include "fsaapi/base/fib/FsaBytes.h"
#include "tests/support/rigs/FsaTestAdapter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

// Eleven different bytes, so a read at a wrong offset or in the wrong order gives a different
// value. The last index is 10, and the last word that fits starts at 9 for two bytes, 7 for four
// and 3 for eight.
const unsigned char Bytes[] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0xFE, 0xDC, 0xBA};

TEST(ByteReaderTest, WordsAreLittleEndianAtEveryOffset)
{
    const FsaByteReader in(Bytes, sizeof Bytes);
    EXPECT_EQ(0x01u, in.u8(0));
    EXPECT_EQ(0xBAu, in.u8(10));
    EXPECT_EQ(0x4523u, in.u16(1));
    EXPECT_EQ(0x89674523u, in.u32(1));
    EXPECT_EQ(0xBADCFEEFu, in.u32(7));
    // The same bytes as the line above with the top bit set: 0xBADCFEEF is 3135045359, and less
    // 2^32 that is -1159921937.
    EXPECT_EQ(-1159921937, in.s32(7));
    EXPECT_EQ(0xDCFEEFCDAB896745ull, in.u64(2));
    EXPECT_EQ(0xBADCFEEFCDAB8967ull, in.u64(3));
}

TEST(ByteReaderTest, BigEndianWordsReadMostSignificantFirstAndRaiseOutside)
{
    const FsaByteReader in(Bytes, sizeof Bytes, FSA_STS_BAD_PARAMETER);
    EXPECT_EQ(0x23456789u, in.be32(1));
    EXPECT_EQ(0xEFFEDCBAu, in.be32(7));
    EXPECT_EQ(0x456789ABCDEFFEDCull, in.be64(2));
    EXPECT_EQ(FSA_STS_BAD_PARAMETER, FsaRaisedStatus([&] { in.be32(8); }));
    EXPECT_EQ(FSA_STS_BAD_PARAMETER, FsaRaisedStatus([&] { in.be64(4); }));
    // Offset plus width wraps here: SIZE_MAX - 3 + 8 comes to 4, which looks as if it lay inside
    // the 11 bytes. The bounds check must not rest on that sum.
    EXPECT_EQ(FSA_STS_BAD_PARAMETER, FsaRaisedStatus([&] { in.be64(SIZE_MAX - 3); }));
}

TEST(ByteReaderTest, AWordThatDoesNotFitRaisesTheGivenFailure)
{
    const FsaByteReader in(Bytes, sizeof Bytes, FSA_STS_BAD_PARAMETER);
    // The first four rows end at 12, one byte past the buffer. In the last two the sum wraps, to 0
    // and to 2.
    const struct {
        size_t offset;
        int width;
    } rows[] = {{11, 1}, {10, 2}, {8, 4}, {4, 8}, {SIZE_MAX, 1}, {SIZE_MAX - 1, 4}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.offset << "+" << row.width);
        EXPECT_EQ(FSA_STS_BAD_PARAMETER, FsaRaisedStatus([&] {
                      switch (row.width) {
                      case 1: in.u8(row.offset); break;
                      case 2: in.u16(row.offset); break;
                      case 4: in.u32(row.offset); break;
                      default: in.u64(row.offset); break;
                      }
                  }));
    }
    // With no status given, the reader raises FSA_STS_FAILURE. A null buffer counts as empty
    // whatever length comes with it, so offset 0 raises instead of being read.
    EXPECT_EQ(FSA_STS_FAILURE, FsaRaisedStatus([] { FsaByteReader(nullptr, 8).u8(0); }));
}

TEST(ByteWriterTest, WrittenWordsReadBackAndTouchOnlyTheirBytes)
{
    unsigned char out[16];
    std::memset(out, 0x5A, sizeof out);
    FsaByteWriter writer(out, sizeof out);
    writer.u16(1, 0xBEEF);
    writer.u32(3, 0x12345678);
    // The value has five significant bytes, so the three zeros at 12 to 14 show that all eight are
    // written. Bytes 0 and 15 stay 0x5A as guards on both sides.
    writer.u64(7, 0x0102030405ull);
    const unsigned char expected[] = {0x5A, 0xEF, 0xBE, 0x78, 0x56, 0x34, 0x12, 0x05,
                                      0x04, 0x03, 0x02, 0x01, 0x00, 0x00, 0x00, 0x5A};
    EXPECT_EQ(0, std::memcmp(expected, out, sizeof out));
    EXPECT_EQ(0x12345678u, writer.reader().u32(3));
    // A word that does not fit is not written in part.
    EXPECT_EQ(FSA_STS_FAILURE, FsaRaisedStatus([&] { writer.u64(9, ~0ull); }));
    EXPECT_EQ(FSA_STS_FAILURE, FsaRaisedStatus([&] { writer.u8(16, 1); }));
    EXPECT_EQ(0, std::memcmp(expected, out, sizeof out));
}

TEST(ByteWriterTest, ACopyOrClearOutsideTheBufferRaisesTheGivenFailureAndChangesNothing)
{
    unsigned char out[8];
    std::memset(out, 0x5A, sizeof out);
    FsaByteWriter writer(out, sizeof out, FSA_STS_BAD_PARAMETER);
    const unsigned char in[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Row {5, 4} ends at 9 in a buffer of 8, {9, 0} is refused for its offset though it is empty,
    // and {SIZE_MAX, 2} wraps to 1.
    const struct {
        size_t offset;
        size_t width;
    } rows[] = {{0, 9}, {5, 4}, {8, 1}, {9, 0}, {SIZE_MAX, 2}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.offset << "+" << row.width);
        EXPECT_EQ(FSA_STS_BAD_PARAMETER, FsaRaisedStatus([&] { writer.copy(row.offset, in, row.width); }));
        EXPECT_EQ(FSA_STS_BAD_PARAMETER, FsaRaisedStatus([&] { writer.clear(row.offset, row.width); }));
    }
    // Bytes from nowhere are refused too; an empty copy at the end is none.
    EXPECT_EQ(FSA_STS_BAD_PARAMETER, FsaRaisedStatus([&] { writer.copy(0, nullptr, 4); }));
    const unsigned char untouched[8] = {0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A};
    EXPECT_EQ(0, std::memcmp(untouched, out, sizeof out));
    // Offset 8 equals the size and is still allowed for a width of 0, unlike offset 9 above. The
    // null source does not matter because no byte is taken from it.
    writer.copy(8, nullptr, 0);
    writer.copy(6, in, 2);
    writer.clear(0, 2);
    const unsigned char expected[8] = {0x00, 0x00, 0x5A, 0x5A, 0x5A, 0x5A, 0x01, 0x02};
    EXPECT_EQ(0, std::memcmp(expected, out, sizeof out));
    // A writer over no buffer holds nothing.
    EXPECT_EQ(FSA_STS_FAILURE, FsaRaisedStatus([] { FsaByteWriter(nullptr, 8).u8(0, 1); }));
}

} // namespace
