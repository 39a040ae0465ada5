/*
 * Checks the INQUIRY command blocks that the layout code builds against literal bytes, and the
 * READ CAPACITY (10) reader against one answer cut at several lengths. Both tests walk a table of
 * cases and report the failing row by its name or its delivered length, so a further form or
 * length needs just one more row.
 */
#include "transport/records/scsi/InquiryCdbLayout.h"
#include "transport/records/scsi/ReadCapacity10Layout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

namespace Inquiry = StructureLayouts::InquiryCdbLayout;
using Bytes = std::vector<uint8_t>;

Bytes bytesOf(const Inquiry::Cdb& cdb) { return Bytes(cdb.begin(), cdb.end()); }

// The blocks each sender of INQUIRY wrote out byte by byte before: the
// standard data and vital product data pages, with allocation lengths of
// one byte and of two.
TEST(InquiryCdb, TheBuilderGivesTheBytesEachSenderSent)
{
    // A two-byte allocation length goes big-endian into bytes 3 and 4: 256 becomes 01 00 and 157
    // becomes 00 9D.
    struct Case {
        const char* name;
        Inquiry::Cdb built;
        Bytes sent;
    } const cases[] = {
        {"standard data", Inquiry::build(false, 0, 36), {0x12, 0x00, 0x00, 0x00, 36, 0x00}},
        {"standard data past 255", Inquiry::build(false, 0, 256), {0x12, 0x00, 0x00, 0x01, 0x00, 0x00}},
        {"longest allocation", Inquiry::build(true, 0xB1, 0xFFFF), {0x12, 0x01, 0xB1, 0xFF, 0xFF, 0x00}},
        {"identification page", Inquiry::vpdPage(0x83, 157), {0x12, 0x01, 0x83, 0x00, 0x9D, 0x00}},
        {"page of a controller", Inquiry::vpdPage(0x80, 96), {0x12, 0x01, 0x80, 0x00, 96, 0x00}},
        {"end device behind an adapter", Inquiry::standard(116), {0x12, 0x00, 0x00, 0x00, 0x74, 0x00}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.sent, bytesOf(c.built)) << c.name;
}

TEST(ReadCapacity10Reader, BothFieldsMustArriveWhole)
{
    // Bytes 0 to 3 give the last block 0x123456 and bytes 4 to 7 the length 0x1000 = 4096; 0xEE
    // lies past both and must change neither.
    const Bytes answer = {0x00, 0x12, 0x34, 0x56, 0x00, 0x00, 0x10, 0x00, 0xEE};
    // With 7 bytes the last block address has arrived whole, yet it too must read as 0: nothing
    // counts below 8 bytes.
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
