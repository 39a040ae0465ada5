/*
 * Exercises the readers that find pages in MODE SENSE data and decode the format device, rigid
 * disk geometry and caching pages. Small builders make single pages, and modeData() or modeList()
 * put a header and block descriptors in front with matching lengths. The tests then shorten the
 * delivered count or alter a length. firstPage() locates one page for the decoders, while pages()
 * walks the whole list and marks a page that was cut. Both give pointers into the caller's buffer,
 * so that buffer must outlive the results.
 */
#include "common/records/ModeParameterLayouts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using StructureLayouts::ModeParameterLayout::Header;

// Mode data with `header` and `descriptors` bytes of block descriptors,
// then `page` (its code and length bytes included).
std::vector<uint8_t> modeData(Header header, std::size_t descriptors, const std::vector<uint8_t>& page)
{
    // The two header forms differ in size and in where their lengths sit, so the reader must be
    // told which one it has.
    const std::size_t headerSize = header == Header::Six ? 4 : 8;
    std::vector<uint8_t> data(headerSize + descriptors + page.size(), 0);
    std::copy(page.begin(), page.end(), data.begin() + static_cast<std::ptrdiff_t>(headerSize + descriptors));
    if (header == Header::Six) {
        // The mode data length does not count its own field: one byte in the 6-byte header, two in
        // the 10-byte header.
        data[0] = static_cast<uint8_t>(data.size() - 1);
        data[3] = static_cast<uint8_t>(descriptors);
    } else {
        // Only the low bytes of the 10-byte header's two-byte lengths are written, so the data may
        // be at most 257 bytes and the descriptors at most 255.
        data[1] = static_cast<uint8_t>(data.size() - 2);
        data[7] = static_cast<uint8_t>(descriptors);
    }
    return data;
}

std::vector<uint8_t> formatDevicePage()
{
    std::vector<uint8_t> page(24, 0);
    page[0] = 0x83; // saveable bit above the code
    // The page length leaves out the code and length bytes: 24 - 2 = 22.
    page[1] = 22;
    page[11] = 63;  // sectors per track
    // High byte of a big-endian pair: 10h 00h is 4096.
    page[12] = 0x10; // 4096-byte sectors
    return page;
}

std::vector<uint8_t> geometryPage()
{
    std::vector<uint8_t> page(24, 0);
    page[0] = 0x04;
    page[1] = 22;
    page[2] = 0x01;
    page[3] = 0x02;
    page[4] = 0x03; // 010203h cylinders
    page[5] = 16;   // heads
    // The last byte of the two-byte rotation rate at bytes 20 and 21.
    page[21] = 1;   // non-rotating medium
    return page;
}

TEST(ModeParameterReader, FirstPageFollowsTheHeaderAndItsBlockDescriptors)
{
    // The start is the header size plus the block descriptors: 8 + 8 = 16 for the 10-byte header,
    // 4 + 8 = 12 for the 6-byte one.
    struct Case {
        Header header;
        std::size_t descriptors;
        std::size_t start;
    } const cases[] = {{Header::Ten, 0, 8}, {Header::Ten, 8, 16}, {Header::Six, 0, 4}, {Header::Six, 8, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        const std::vector<uint8_t> data = modeData(c.header, c.descriptors, geometryPage());
        const StructureLayouts::ModeParameterLayout::FirstPage page = StructureLayouts::ModeParameterLayout::firstPage(data.data(), data.size(), c.header);
        ASSERT_TRUE(page.found);
        EXPECT_EQ(0x04u, page.code);
        EXPECT_EQ(data.data() + c.start, page.bytes);
        EXPECT_EQ(data.size() - c.start, page.size);
        // The data stops where the page would start, or inside the header.
        EXPECT_FALSE(StructureLayouts::ModeParameterLayout::firstPage(data.data(), c.start, c.header).found);
        // Three bytes are fewer than either header needs.
        EXPECT_FALSE(StructureLayouts::ModeParameterLayout::firstPage(data.data(), 3, c.header).found);
    }
    // A block descriptor length far beyond the bytes delivered finds no page.
    std::vector<uint8_t> data = modeData(Header::Ten, 0, geometryPage());
    // This is the high byte of the block descriptor length, making it FF00h = 65280 bytes.
    data[6] = 0xFF;
    EXPECT_FALSE(StructureLayouts::ModeParameterLayout::firstPage(data.data(), data.size(), Header::Ten).found);
}

TEST(ModeParameterReader, FormatDevicePageNeedsItsCodeAndTheSectorSize)
{
    // The page starts at byte 8 and its sector size takes page bytes 12 and 13, so 14 page bytes
    // are the least that will do; with 13 the sector size is half there.
    const std::vector<uint8_t> data = modeData(Header::Ten, 0, formatDevicePage());
    struct Case {
        std::size_t delivered;
        bool valid;
    } const cases[] = {{data.size(), true}, {8 + 14, true}, {8 + 13, false}, {8 + 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delivered);
        const StructureLayouts::FormatDevicePageLayout::FormatDevice format =
            StructureLayouts::FormatDevicePageLayout::read(StructureLayouts::ModeParameterLayout::firstPage(data.data(), c.delivered, Header::Ten));
        EXPECT_EQ(c.valid, format.valid);
        // With 13 page bytes the sectors per track have arrived, yet they still read 0: the page
        // is taken as a whole or not at all.
        EXPECT_EQ(c.valid ? 63u : 0u, format.sectorsPerTrack);
        EXPECT_EQ(c.valid ? 4096u : 0u, format.bytesPerPhysicalSector);
    }
    // Another page in its place is not read as this one.
    const std::vector<uint8_t> other = modeData(Header::Ten, 0, geometryPage());
    EXPECT_FALSE(
        StructureLayouts::FormatDevicePageLayout::read(StructureLayouts::ModeParameterLayout::firstPage(other.data(), other.size(), Header::Ten)).valid);
}

TEST(ModeParameterReader, RigidDiskGeometryWithAndWithoutItsLaterBytes)
{
    const std::vector<uint8_t> data = modeData(Header::Ten, 0, geometryPage());
    // Unlike the format device page, this one is read member by member. With 5 page bytes the
    // cylinders are complete but the heads at byte 5 are missing: the cylinders are kept and
    // hasGeometry stays false.
    struct Case {
        std::size_t delivered;
        bool geometry;
        uint32_t cylinders;
        uint8_t heads;
        uint16_t rate;
    } const cases[] = {
        {data.size(), true, 0x010203, 16, 1},
        // The rotation rate is past the bytes delivered: it reads 0.
        {8 + 21, true, 0x010203, 16, 0},
        {8 + 5, false, 0x010203, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delivered);
        const StructureLayouts::RigidDiskGeometryPageLayout::RigidDiskGeometry geometry =
            StructureLayouts::RigidDiskGeometryPageLayout::read(StructureLayouts::ModeParameterLayout::firstPage(data.data(), c.delivered, Header::Ten));
        // The page is recognised by its code, so this holds even in the row where the geometry is
        // incomplete.
        EXPECT_TRUE(geometry.isPage);
        EXPECT_EQ(c.geometry, geometry.hasGeometry);
        EXPECT_EQ(c.cylinders, geometry.cylinders);
        EXPECT_EQ(c.heads, geometry.heads);
        EXPECT_EQ(c.rate, geometry.rotationRate);
    }
    const std::vector<uint8_t> other = modeData(Header::Ten, 0, formatDevicePage());
    EXPECT_FALSE(StructureLayouts::RigidDiskGeometryPageLayout::read(StructureLayouts::ModeParameterLayout::firstPage(other.data(), other.size(),
                                                                                  Header::Ten))
                     .isPage);
}

// MODE SENSE (10) data: `descriptors` bytes of block descriptors, then
// `pages` as given; the mode data length counts them all.
std::vector<uint8_t> modeList(std::size_t descriptors, const std::vector<std::vector<uint8_t>>& pages)
{
    std::vector<uint8_t> data(8 + descriptors, 0);
    data[7] = static_cast<uint8_t>(descriptors);
    for (const std::vector<uint8_t>& page : pages)
        data.insert(data.end(), page.begin(), page.end());
    // Written after the pages are appended, since the length covers them. Both bytes are set here,
    // so longer lists are counted correctly too.
    data[0] = static_cast<uint8_t>((data.size() - 2) >> 8);
    data[1] = static_cast<uint8_t>(data.size() - 2);
    return data;
}

std::vector<uint8_t> cachingPage()
{
    std::vector<uint8_t> page(20, 0);
    page[0] = 0x88; // saveable
    page[1] = 18;
    page[2] = 0x04; // write cache enabled
    return page;
}

// Phy control and discover in the sub-page format: a 4-byte page header
// whose length counts 8 bytes after it.
std::vector<uint8_t> subpageFormatPage()
{
    // 59h is page code 19h with the sub-page format bit 40h set. The length takes two bytes in
    // this form, so the page is 4 + 8 = 12 bytes.
    return {0x59, 0x01, 0x00, 0x08, 0, 0x06, 0, 2, 0xA0, 0xA1, 0xA2, 0xA3};
}

// What the walk should report for one page: its offset from the start of the mode data, and its
// size with the page header included.
struct WalkedPage {
    uint8_t code;
    uint8_t subpage;
    bool subpageFormat;
    std::size_t at;
    std::size_t size;
};

TEST(ModePageWalk, EveryPageOfTheListInOrder)
{
    // Each page starts where the previous one ends: 8 + 20 = 28, then 28 + 12 = 40. The 12-byte
    // step needs the sub-page header's own length field; read as an ordinary page, its length byte
    // would be 01h and the next page would be sought at 31. A zero-length page still takes its 2
    // header bytes, so the walk moves on.
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
        std::vector<WalkedPage> pages;
    } const cases[] = {
        {"one page", modeList(0, {geometryPage()}), {{0x04, 0, false, 8, 24}}},
        {"after block descriptors", modeList(8, {cachingPage(), geometryPage()}),
         {{0x08, 0, false, 16, 20}, {0x04, 0, false, 36, 24}}},
        {"sub-page format between two pages", modeList(0, {cachingPage(), subpageFormatPage(), formatDevicePage()}),
         {{0x08, 0, false, 8, 20}, {0x19, 1, true, 28, 12}, {0x03, 0, false, 40, 24}}},
        {"zero-length page", modeList(0, {{0x0A, 0x00}, cachingPage()}),
         {{0x0A, 0, false, 8, 2}, {0x08, 0, false, 10, 20}}},
        {"no pages", modeList(0, {}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<StructureLayouts::ModeParameterLayout::Page> pages =
            StructureLayouts::ModeParameterLayout::pages(c.data.data(), c.data.size(), Header::Ten);
        // Stops the test on a different count, as the loop below indexes both lists with the same
        // n.
        ASSERT_EQ(c.pages.size(), pages.size());
        for (std::size_t n = 0; n < pages.size(); ++n) {
            EXPECT_EQ(c.pages[n].code, pages[n].code);
            EXPECT_EQ(c.pages[n].subpage, pages[n].subpage);
            EXPECT_EQ(c.pages[n].subpageFormat, pages[n].subpageFormat);
            EXPECT_EQ(c.data.data() + c.pages[n].at, pages[n].bytes);
            EXPECT_EQ(c.pages[n].size, pages[n].size);
            EXPECT_TRUE(pages[n].whole);
        }
    }
}

TEST(ModePageWalk, CutAtEveryByteKeepsOnlyWhatArrived)
{
    // The pages lie at 16 to 36, 36 to 48 and 48 to 72. The stated length stays at its full value
    // for each cut, so the walk has to stop at the bytes received.
    const std::vector<uint8_t> data = modeList(8, {cachingPage(), subpageFormatPage(), geometryPage()});
    const std::vector<StructureLayouts::ModeParameterLayout::Page> full =
        StructureLayouts::ModeParameterLayout::pages(data.data(), data.size(), Header::Ten);
    ASSERT_EQ(3u, full.size());
    for (std::size_t delivered = 0; delivered <= data.size(); ++delivered) {
        SCOPED_TRACE(delivered);
        // A copy that ends at the cut, so bytes past it are not lying there to be read unnoticed.
        // At 0 its data() may be null.
        const std::vector<uint8_t> received(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(delivered));
        const std::vector<StructureLayouts::ModeParameterLayout::Page> pages =
            StructureLayouts::ModeParameterLayout::pages(received.data(), received.size(), Header::Ten);
        std::size_t expected = 0;
        for (const StructureLayouts::ModeParameterLayout::Page& page : full) {
            const std::size_t at = static_cast<std::size_t>(page.bytes - data.data());
            const std::size_t headerSize = page.subpageFormat ? 4 : 2;
            // A page is listed once its own header has arrived. The sub-page one at 36 needs 40
            // bytes: with 39 only the caching page is expected, with 40 it is listed as cut, 4
            // bytes long.
            if (at + headerSize <= delivered)
                ++expected;
        }
        ASSERT_EQ(expected, pages.size());
        for (std::size_t n = 0; n < pages.size(); ++n) {
            const std::size_t at = static_cast<std::size_t>(full[n].bytes - data.data());
            EXPECT_EQ(received.data() + at, pages[n].bytes);
            EXPECT_EQ(full[n].code, pages[n].code);
            EXPECT_EQ(full[n].subpage, pages[n].subpage);
            // Only the last page listed may be cut, and never past the bytes.
            EXPECT_EQ(at + full[n].size <= delivered, pages[n].whole);
            // The subtraction cannot wrap: the count matched above, so each page compared here has
            // its header within the delivered bytes.
            EXPECT_EQ(std::min(full[n].size, delivered - at), pages[n].size);
            EXPECT_TRUE(pages[n].whole || n + 1 == pages.size());
        }
    }
}

TEST(ModePageWalk, TheModeDataLengthAndTheBlockDescriptorsBoundTheWalk)
{
    // A mode data length that ends the list inside the second page: it is
    // cut there though more bytes arrived.
    std::vector<uint8_t> data = modeList(0, {cachingPage(), geometryPage()});
    // 6 header bytes after the length field, the 20-byte caching page and 10 bytes of the next.
    // The list ends at byte 38 of the 52 that arrived.
    data[1] = static_cast<uint8_t>(6 + 20 + 10);
    std::vector<StructureLayouts::ModeParameterLayout::Page> pages =
        StructureLayouts::ModeParameterLayout::pages(data.data(), data.size(), Header::Ten);
    ASSERT_EQ(2u, pages.size());
    EXPECT_TRUE(pages[0].whole);
    EXPECT_FALSE(pages[1].whole);
    EXPECT_EQ(10u, pages[1].size);
    // A page length past the end of everything is a cut page, not a read
    // beyond it.
    data = modeList(0, {{0x08, 0xFF, 0x04}});
    // The walk is run again after each change of data, because the earlier results point into the
    // bytes that were replaced. This page claims 2 + 255 bytes and has 3.
    pages = StructureLayouts::ModeParameterLayout::pages(data.data(), data.size(), Header::Ten);
    ASSERT_EQ(1u, pages.size());
    EXPECT_FALSE(pages[0].whole);
    EXPECT_EQ(3u, pages[0].size);
    // Block descriptors longer than the data leave no pages.
    data = modeList(0, {cachingPage()});
    data[6] = 0xFF;
    EXPECT_TRUE(StructureLayouts::ModeParameterLayout::pages(data.data(), data.size(), Header::Ten).empty());
    // The 6-byte header's list, its length counted after its one byte.
    std::vector<uint8_t> six = modeData(Header::Six, 0, cachingPage());
    pages = StructureLayouts::ModeParameterLayout::pages(six.data(), six.size(), Header::Six);
    ASSERT_EQ(1u, pages.size());
    EXPECT_TRUE(pages[0].whole);
    EXPECT_EQ(six.data() + 4, pages[0].bytes);
}

// The flags are in page byte 2, so three page bytes are enough even though the page states 18 more
// after its header. With none delivered, firstPage() finds nothing and read() must turn that into
// an invalid result.
TEST(ModeParameterReader, CachingPageNeedsItsCodeAndItsFlags)
{
    const std::vector<uint8_t> data = modeData(Header::Six, 0, cachingPage());
    struct Case {
        std::size_t delivered;
        bool valid;
        bool enabled;
    } const cases[] = {{data.size(), true, true}, {4 + 3, true, true}, {4 + 2, false, false}, {4, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delivered);
        const StructureLayouts::CachingPageLayout::Caching caching =
            StructureLayouts::CachingPageLayout::read(StructureLayouts::ModeParameterLayout::firstPage(data.data(), c.delivered, Header::Six));
        EXPECT_EQ(c.valid, caching.valid);
        EXPECT_EQ(c.enabled, caching.writeCacheEnabled);
    }
    std::vector<uint8_t> off = cachingPage();
    off[2] = 0x01; // read cache disabled only
    const std::vector<uint8_t> disabled = modeData(Header::Six, 0, off);
    const StructureLayouts::CachingPageLayout::Caching caching =
        StructureLayouts::CachingPageLayout::read(StructureLayouts::ModeParameterLayout::firstPage(disabled.data(), disabled.size(), Header::Six));
    // Valid and enabled are checked apart: a page that says the write cache is off must differ
    // from a page that could not be read.
    EXPECT_TRUE(caching.valid);
    EXPECT_FALSE(caching.writeCacheEnabled);
    const std::vector<uint8_t> other = modeData(Header::Six, 0, geometryPage());
    EXPECT_FALSE(StructureLayouts::CachingPageLayout::read(
                     StructureLayouts::ModeParameterLayout::firstPage(other.data(), other.size(), Header::Six))
                     .valid);
}

} // namespace
