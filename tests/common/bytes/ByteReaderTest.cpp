/*
 * Checks bounded access to a range of bytes, reading through ByteReader and writing through
 * WireBytes in both byte orders. An access is inside only if its whole width fits. Outside, a read
 * gives 0, while a copy or a write returns false and leaves its target as it was. The reads run as
 * a table over one fixed set of eight bytes.
 */
#include "common/bytes/ByteReader.h"
#include "common/bytes/WireBytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Common::ByteReader;

// Each byte is its offset plus one, so a result shows which bytes were read and in which order:
// le16 at offset 6 takes 07h and 08h and gives 0807h.
const std::vector<unsigned char> Eight = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};

// Every width in both orders at the start, at the last offset that still
// holds it, and one past: a read that leaves the bytes gives 0.
struct ReadCase {
    const char* name;
    std::size_t offset;
    // A plain function pointer is enough because the lambdas capture nothing. Returning 64 bits
    // lets reads of every width share one table.
    uint64_t (*read)(const ByteReader&, std::size_t);
    uint64_t expected;
};

// The last offset that holds a value is 8 minus its width: 6 for two bytes, 5 for three, 4 for
// four. In the final case, adding the width of 4 to the offset would wrap round to 2 and look like
// a position inside the bytes.
const ReadCase ReadCases[] = {
    {"u8 first", 0, [](const ByteReader& r, std::size_t o) -> uint64_t { return r.u8(o); }, 0x01},
    {"u8 last", 7, [](const ByteReader& r, std::size_t o) -> uint64_t { return r.u8(o); }, 0x08},
    {"u8 past", 8, [](const ByteReader& r, std::size_t o) -> uint64_t { return r.u8(o); }, 0},
    {"le16 last", 6, [](const ByteReader& r, std::size_t o) -> uint64_t { return r.le16(o); }, 0x0807},
    {"le16 past", 7, [](const ByteReader& r, std::size_t o) -> uint64_t { return r.le16(o); }, 0},
    {"be16 last", 6, [](const ByteReader& r, std::size_t o) -> uint64_t { return r.be16(o); }, 0x0708},
    {"le32 last", 4, [](const ByteReader& r, std::size_t o) -> uint64_t { return r.le32(o); }, 0x08070605},
    {"le32 past", 5, [](const ByteReader& r, std::size_t o) -> uint64_t { return r.le32(o); }, 0},
    {"be32 first", 0, [](const ByteReader& r, std::size_t o) -> uint64_t { return r.be32(o); }, 0x01020304},
    {"le64 whole", 0, [](const ByteReader& r, std::size_t o) -> uint64_t { return r.le64(o); }, 0x0807060504030201ull},
    {"be64 whole", 0, [](const ByteReader& r, std::size_t o) -> uint64_t { return r.be64(o); }, 0x0102030405060708ull},
    {"le64 past", 1, [](const ByteReader& r, std::size_t o) -> uint64_t { return r.le64(o); }, 0},
    {"be 24 bits last", 5, [](const ByteReader& r, std::size_t o) -> uint64_t { return r.be(o, 3); }, 0x060708},
    {"le 24 bits last", 5, [](const ByteReader& r, std::size_t o) -> uint64_t { return r.le(o, 3); }, 0x080706},
    {"be 24 bits past", 6, [](const ByteReader& r, std::size_t o) -> uint64_t { return r.be(o, 3); }, 0},
    {"no width", 0, [](const ByteReader& r, std::size_t o) -> uint64_t { return r.be(o, 0); }, 0},
    {"wider than 64 bits", 0, [](const ByteReader& r, std::size_t o) -> uint64_t { return r.le(o, 9); }, 0},
    {"an offset far past", ~std::size_t(0) - 1, [](const ByteReader& r, std::size_t o) -> uint64_t { return r.le32(o); }, 0},
};

TEST(ByteReader, ReadsInsideTheBytesAndZeroOutside)
{
    const ByteReader reader(Eight.data(), Eight.size());
    for (const ReadCase& c : ReadCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.read(reader, c.offset), c.expected);
    }
}

TEST(ByteReader, NullBytesHoldNothing)
{
    // The null pointer overrides the stated size of 16, so the reader is empty; a range of no
    // bytes at offset 0 still counts as held.
    const ByteReader reader(nullptr, 16);
    EXPECT_EQ(reader.size(), 0u);
    EXPECT_FALSE(reader.has(0, 1));
    EXPECT_TRUE(reader.has(0, 0));
    EXPECT_EQ(reader.le32(0), 0u);
}

TEST(ByteReader, CopiesOutOnlyWholeRanges)
{
    const ByteReader reader(Eight.data(), Eight.size());
    unsigned char out[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_TRUE(reader.copyOut(4, out, 4));
    EXPECT_EQ(out[0], 0x05);
    EXPECT_EQ(out[3], 0x08);

    unsigned char untouched[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    // Bytes 5 to 7 exist, but 5 + 4 = 9 goes past the end, so not even those three are copied.
    EXPECT_FALSE(reader.copyOut(5, untouched, 4));
    EXPECT_EQ(untouched[0], 0xEE);
    EXPECT_FALSE(reader.copyOut(0, nullptr, 1));
    // Copying no bytes succeeds even from past the end and to a null destination.
    EXPECT_TRUE(reader.copyOut(9, nullptr, 0));
}

TEST(ByteReader, CountsOnlyTheEntriesThatLieWhole)
{
    const ByteReader reader(Eight.data(), Eight.size());
    // (8 - 2) / 3 gives 2 whole entries, fewer than the 5 asked for.
    EXPECT_EQ(reader.wholeEntries(2, 3, 5), 2u); // six bytes after the first two
    EXPECT_EQ(reader.wholeEntries(2, 3, 1), 1u); // the count bounds it first
    // Here 8 - 9 would wrap in unsigned arithmetic, and in the next case a size of 0 would be a
    // division by zero; both must give 0.
    EXPECT_EQ(reader.wholeEntries(9, 1, 4), 0u); // starts past the end
    EXPECT_EQ(reader.wholeEntries(0, 0, 4), 0u); // entries of no size
}

TEST(WireBytes, WritesOnlyInsideAndReadsAsTheReader)
{
    std::vector<unsigned char> area(4, 0);
    Common::WireBytes bytes(area.data(), area.size());
    EXPECT_TRUE(bytes.setBe16(2, 0x1234));
    EXPECT_FALSE(bytes.setLe32(1, 0xFFFFFFFF));
    EXPECT_EQ(area, (std::vector<unsigned char>{0, 0, 0x12, 0x34}));
    EXPECT_EQ(bytes.be16(2), 0x1234);
    // This 0 is the answer for a read past the end, not the content: 12h and 34h lie within the
    // range asked for.
    EXPECT_EQ(bytes.le32(1), 0u);

    EXPECT_TRUE(bytes.setBe(0, 3, 0xABCDEF));
    // Three bytes from offset 2 would need 5 of the 4 available, so byte 3 keeps its 34h.
    EXPECT_FALSE(bytes.setLe(2, 3, 0x010203));
    EXPECT_FALSE(bytes.setLe(0, 9, 0));
    EXPECT_EQ(area, (std::vector<unsigned char>{0xAB, 0xCD, 0xEF, 0x34}));
    // The low byte goes first, so offsets 1 to 3 get 03h, 02h, 01h and offset 0 keeps ABh.
    EXPECT_TRUE(bytes.setLe(1, 3, 0x010203));
    EXPECT_EQ(area, (std::vector<unsigned char>{0xAB, 0x03, 0x02, 0x01}));
}

} // namespace
