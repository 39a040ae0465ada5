#include "common/records/ModeParameterLayouts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using StructureLayouts::ModeParameterLayout::Header;

// Mode data with `header` and `descriptors` bytes of block descriptors,
// then `page` (its code and length bytes included).
std::vector<uint8_t> modeData(Header header, std::size_t descriptors, const std::vector<uint8_t>& page)
{
    const std::size_t headerSize = header == Header::Six ? 4 : 8;
    std::vector<uint8_t> data(headerSize + descriptors, 0);
    if (header == Header::Six) {
        data[0] = static_cast<uint8_t>(data.size() + page.size() - 1);
        data[3] = static_cast<uint8_t>(descriptors);
    } else {
        data[1] = static_cast<uint8_t>(data.size() + page.size() - 2);
        data[7] = static_cast<uint8_t>(descriptors);
    }
    data.insert(data.end(), page.begin(), page.end());
    return data;
}

std::vector<uint8_t> formatDevicePage()
{
    std::vector<uint8_t> page(24, 0);
    page[0] = 0x83; // saveable bit above the code
    page[1] = 22;
    page[11] = 63;  // sectors per track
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
    page[21] = 1;   // non-rotating medium
    return page;
}

TEST(ModeParameterReader, FirstPageFollowsTheHeaderAndItsBlockDescriptors)
{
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
        EXPECT_FALSE(StructureLayouts::ModeParameterLayout::firstPage(data.data(), 3, c.header).found);
    }
    // A block descriptor length far beyond the bytes delivered finds no page.
    std::vector<uint8_t> data = modeData(Header::Ten, 0, geometryPage());
    data[6] = 0xFF;
    EXPECT_FALSE(StructureLayouts::ModeParameterLayout::firstPage(data.data(), data.size(), Header::Ten).found);
}

TEST(ModeParameterReader, FormatDevicePageNeedsItsCodeAndTheSectorSize)
{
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

} // namespace
