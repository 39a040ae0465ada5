/*
 * Checks the readers of four SMP responses: report general, report manufacturer information,
 * discover and report phy error log. Each test fills one frame and hands the same buffer to the
 * reader with different delivered counts. The bytes past the count still hold real values, so a
 * reader that looks too far returns them and fails, where a shortened buffer might hide it. Fields
 * that did not arrive in full are expected as zero, false or empty text.
 */
#include "common/records/SmpResponseLayouts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A response frame of `size` bytes whose response length (byte 3) claims
// the most dwords a frame can: the readers must not believe it.
std::vector<uint8_t> frame(uint8_t function, std::size_t size)
{
    // The header bytes are written without a check, so size must be at least 4.
    std::vector<uint8_t> bytes(size, 0);
    bytes[0] = 0x41;
    bytes[1] = function;
    // With FFh in every frame, a reader that took its limit from this byte instead of the
    // delivered count would accept fields that were cut off.
    bytes[3] = 0xFF;
    return bytes;
}

TEST(SmpReportGeneralReader, PhyCountOnlyWhenItsByteArrived)
{
    std::vector<uint8_t> general = frame(0x00, StructureLayouts::SmpReportGeneralLayout::RecordSize);
    // Byte 9 holds the count, so 10 delivered bytes are just enough and 9 are one too few; the
    // cases sit on both sides of that edge.
    general[9] = 36;
    struct Case {
        std::size_t delivered;
        bool has;
        uint8_t phys;
    } const cases[] = {{32, true, 36}, {10, true, 36}, {9, false, 0}, {0, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delivered);
        const StructureLayouts::SmpReportGeneralLayout::ReportGeneral read = StructureLayouts::SmpReportGeneralLayout::read(general.data(), c.delivered);
        EXPECT_EQ(c.has, read.hasPhyCount);
        EXPECT_EQ(c.phys, read.phyCount);
    }
    // One past byte 9, the last byte this reader needs.
    EXPECT_EQ(10u, StructureLayouts::SmpReportGeneralLayout::ReadBytes);
}

TEST(SmpReportManufacturerReader, TextsWholeOrNotAtAll)
{
    std::vector<uint8_t> answer = frame(0x01, StructureLayouts::SmpReportManufacturerLayout::RecordSize);
    // The 36 characters fill bytes 12 to 47 without gaps: vendor 8, product 16, revision 4,
    // component vendor 8. No terminator lies between them, so a reader that missed a field's width
    // would run into the next text.
    std::memcpy(answer.data() + 12, "VENDOR01PRODUCT-NAME-16BREV1CVENDOR8", 36);
    answer[48] = 0x12;
    answer[49] = 0x34;
    answer[50] = 0x56;
    // The vendor ends at byte 20 and the product at 36, so 30 bytes give only the first. With 49
    // bytes the component identifier has one of its two bytes, and it must read 0 rather than
    // 1200h.
    struct Case {
        std::size_t delivered;
        const char* vendor;
        const char* product;
        const char* componentVendor;
        uint16_t component;
        uint8_t revision;
    } const cases[] = {
        {64, "VENDOR01", "PRODUCT-NAME-16B", "CVENDOR8", 0x1234, 0x56},
        // Cut inside the product text: it stays empty, the vendor is there.
        {30, "VENDOR01", "", "", 0, 0},
        {49, "VENDOR01", "PRODUCT-NAME-16B", "CVENDOR8", 0, 0},
        {4, "", "", "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delivered);
        const StructureLayouts::SmpReportManufacturerLayout::ReportManufacturer read =
            StructureLayouts::SmpReportManufacturerLayout::read(answer.data(), c.delivered);
        // The scan is bounded by the array, so a text that fills its array completely is still
        // compared correctly.
        EXPECT_EQ(c.vendor, std::string(read.vendor, strnlen(read.vendor, sizeof read.vendor)));
        EXPECT_EQ(c.product, std::string(read.product, strnlen(read.product, sizeof read.product)));
        EXPECT_EQ(c.componentVendor,
                  std::string(read.componentVendor, strnlen(read.componentVendor, sizeof read.componentVendor)));
        EXPECT_EQ(c.component, read.componentIdentifier);
        EXPECT_EQ(c.revision, read.componentRevision);
    }
}

TEST(SmpDiscoverReader, FieldsOfTheDeliveredBytesOnly)
{
    std::vector<uint8_t> answer = frame(0x10, StructureLayouts::SmpDiscoverLayout::RecordSize);
    answer[9] = 7;     // phy 7
    // The type is the three bits above the low four: 2Fh gives 2.
    answer[12] = 0x2F; // edge expander, with reserved bits set around the type
    answer[13] = 0xFA; // 6 Gbps in the low four bits
    answer[14] = 0x0A;
    answer[15] = 0x02; // SMP target
    // The phy's own address takes bytes 16 to 23 and the attached one bytes 24 to 31. Every byte
    // differs, so a shift or a reversed order shows.
    for (int i = 0; i < 8; ++i) {
        answer[16 + i] = static_cast<uint8_t>(0x50 + i);
        answer[24 + i] = static_cast<uint8_t>(0xA0 + i);
    }
    // The top bit of byte 43 marks a virtual phy; it is the last byte read, hence the 44 checked
    // at the end.
    answer[43] = 0x80;

    const StructureLayouts::SmpDiscoverLayout::Discover whole = StructureLayouts::SmpDiscoverLayout::read(answer.data(), answer.size());
    EXPECT_EQ(7u, whole.phyIdentifier);
    EXPECT_EQ(2u, whole.attachedDeviceType);
    EXPECT_EQ(0x0Au, whole.negotiatedLogicalLinkRate);
    EXPECT_EQ(0x0Au, whole.attachedInitiatorProtocols);
    EXPECT_EQ(0x02u, whole.attachedTargetProtocols);
    EXPECT_EQ(0x50u, whole.sasAddress[0]);
    EXPECT_EQ(0xA0A1A2A3A4A5A6A7ull, whole.attachedSasAddressValue());
    EXPECT_TRUE(whole.virtualPhy);

    // A frame that stops inside the attached address keeps the address
    // before it and gives neither the attached address nor the virtual bit.
    const StructureLayouts::SmpDiscoverLayout::Discover cut = StructureLayouts::SmpDiscoverLayout::read(answer.data(), 28);
    // The own address ends at byte 24 and is whole. The attached one has four of its eight bytes,
    // and a partly filled address would be worse than none, so it must be 0.
    EXPECT_EQ(0x57u, cut.sasAddress[7]);
    EXPECT_EQ(0u, cut.attachedSasAddressValue());
    EXPECT_FALSE(cut.virtualPhy);
    // Only the header: nothing at all.
    const StructureLayouts::SmpDiscoverLayout::Discover header = StructureLayouts::SmpDiscoverLayout::read(answer.data(), 4);
    EXPECT_EQ(0u, header.phyIdentifier);
    EXPECT_EQ(StructureLayouts::SmpDiscoverLayout::NoDeviceAttached, header.attachedDeviceType);
    EXPECT_EQ(44u, StructureLayouts::SmpDiscoverLayout::ReadBytes);
}

TEST(SmpReportPhyErrorLogReader, CountersOfTheDeliveredBytesOnly)
{
    namespace Log = StructureLayouts::SmpReportPhyErrorLogLayout;
    std::vector<uint8_t> answer = frame(0x11, 64);
    answer[9] = 5;
    // Four counters of four bytes, high byte first, from byte 12 on: 01h lands in byte 12 and the
    // last counter ends at 28.
    const uint32_t counters[] = {0x01020304, 0x11121314, 0x21222324, 0xF1F2F3F4};
    for (std::size_t i = 0; i < 4; ++i)
        for (std::size_t b = 0; b < 4; ++b)
            answer[12 + 4 * i + b] = static_cast<uint8_t>(counters[i] >> (24 - 8 * b));
    // The filler past the record is not zero, so any of it that leaks into a field is noticed.
    std::memset(answer.data() + Log::RecordSize, 0xEE, answer.size() - Log::RecordSize);
    struct Case {
        std::size_t delivered;
        uint8_t phy;
        uint32_t invalid, disparity, lossOfSync, resetProblems;
    } const cases[] = {
        {64, 5, counters[0], counters[1], counters[2], counters[3]}, // longer than the frame: the rest unread
        {32, 5, counters[0], counters[1], counters[2], counters[3]},
        {28, 5, counters[0], counters[1], counters[2], counters[3]},
        {27, 5, counters[0], counters[1], counters[2], 0}, // the last counter cut
        {22, 5, counters[0], counters[1], 0, 0},
        {10, 5, 0, 0, 0, 0},
        {9, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0},
    };
    // A counter cut anywhere reads 0: at 22 bytes the third one, bytes 20 to 23, has only half its
    // bytes. The phy identifier in byte 9 needs 10.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delivered);
        const Log::PhyErrorLog read = Log::read(answer.data(), c.delivered);
        EXPECT_EQ(c.phy, read.phyIdentifier);
        EXPECT_EQ(c.invalid, read.invalidDwordCount);
        EXPECT_EQ(c.disparity, read.runningDisparityErrorCount);
        EXPECT_EQ(c.lossOfSync, read.lossOfDwordSynchronizationCount);
        EXPECT_EQ(c.resetProblems, read.phyResetProblemCount);
    }
    EXPECT_EQ(28u, Log::ReadBytes);
}

} // namespace
