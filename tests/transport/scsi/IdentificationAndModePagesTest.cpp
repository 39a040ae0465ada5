#include "tests/transport/SimDiskRig.h"
#include "transport/scsi/DeviceIdentificationPages.h"
#include "transport/scsi/ModeSense10.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

using Bytes = std::vector<uint8_t>;

namespace {

Bytes prefix(const Bytes& bytes, std::size_t length) { return Bytes(bytes.begin(), bytes.begin() + length); }

// A page 83h: header with the page length in byte 3, then the descriptors.
Bytes page83(const std::vector<Bytes>& descriptors, int pageLength = -1)
{
    Bytes page{0x00, 0x83, 0x00, 0x00};
    for (const Bytes& d : descriptors)
        page.insert(page.end(), d.begin(), d.end());
    page[3] = static_cast<uint8_t>(pageLength >= 0 ? pageLength : page.size() - 4);
    return page;
}

Bytes descriptor(uint8_t codeSet, uint8_t typeByte, Bytes designator)
{
    Bytes d(4 + designator.size(), 0);
    d[0] = codeSet;
    d[1] = typeByte;
    d[3] = static_cast<uint8_t>(designator.size());
    std::copy(designator.begin(), designator.end(), d.begin() + 4);
    return d;
}

// A vendor-specific text designator of 20 bytes, 24 with its header.
const Bytes filler(20, 'x');

// The descriptors followed by fillers up to a page length of 0104h (bytes
// 2-3), as a logical unit reached through many ports reports.
Bytes longPage83(const std::vector<Bytes>& descriptors)
{
    Bytes page = page83(descriptors);
    const Bytes more = descriptor(2, 0x00, filler);
    while (page.size() < 4 + 0x104)
        page.insert(page.end(), more.begin(), more.end());
    page.resize(4 + 0x104);
    page[2] = 0x01;
    page[3] = 0x04;
    return page;
}

std::vector<std::pair<int, Bytes>> walked(const VPDPage83& page)
{
    std::vector<std::pair<int, Bytes>> result;
    for (const IdentificationDescriptor& d : page)
        result.push_back({d.codeSet << 12 | d.designatorType << 8 | d.association << 4,
                          Bytes(d.designator.begin(), d.designator.end())});
    return result;
}

class IdentificationPages : public ::testing::Test {
protected:
    TransportTest::SimDiskRig rig;
};

TEST_F(IdentificationPages, Page83DescriptorsAreTakenWithinThePageAndTheAnswer)
{
    const Bytes wwn{0x50, 0x00, 0xC5, 0x00, 0x12, 0x34, 0x56, 0x78};
    const Bytes port{0x00, 0x00, 0x00, 0x01};
    Bytes longPage = page83({descriptor(1, 0x03, wwn)});
    longPage[3] = 200; // more than the 157 bytes read
    longPage.resize(300, 0xFF); // descriptors of 255 bytes from here on
    struct Case {
        const char* name;
        Bytes answer;
        std::vector<std::pair<int, Bytes>> descriptors;
    } const cases[] = {
        {"one naa", page83({descriptor(1, 0x03, wwn)}), {{0x1300, wwn}}},
        {"naa and port", page83({descriptor(1, 0x03, wwn), descriptor(1, 0x94, port)}),
         {{0x1300, wwn}, {0x1410, port}}},
        {"another page", [&] { Bytes p = page83({descriptor(1, 3, wwn)}); p[1] = 0x80; return p; }(), {}},
        {"too short a page", page83({descriptor(1, 3, {1, 2, 3})}), {}},
        {"designator past the page", page83({descriptor(1, 3, wwn), {1, 3, 0, 40, 9, 9}}), {{0x1300, wwn}}},
        {"truncated answer", prefix(page83({descriptor(1, 3, wwn), descriptor(1, 3, wwn)}), 20), {{0x1300, wwn}}},
        {"oversized page", longPage, {{0x1300, wwn}}},
        // The 157 bytes read hold the two descriptors and five fillers.
        {"page length over 255", longPage83({descriptor(1, 0x03, wwn), descriptor(1, 0x94, port)}),
         {{0x1300, wwn}, {0x1410, port}, {0x2000, filler}, {0x2000, filler}, {0x2000, filler}, {0x2000, filler},
          {0x2000, filler}}},
    };
    for (const Case& c : cases) {
        rig.disk->vpdPages[0x83] = c.answer;
        VPDPage83 page;
        ASSERT_TRUE(page(rig.device)) << c.name;
        EXPECT_EQ(c.descriptors, walked(page)) << c.name;
        EXPECT_EQ((Bytes{0x12, 0x01, 0x83, 0x00, 0x9D, 0x00}), rig.last().cdb) << c.name;
    }
    rig.disk->vpdPages.clear(); // the drive refuses the page
    VPDPage83 refused;
    EXPECT_FALSE(refused(rig.device));
    EXPECT_TRUE(walked(refused).empty());
}

TEST_F(IdentificationPages, AVolumeTakesOnlyAnExtendedNaaAndAFourByteVendorIdentifier)
{
    Bytes naa6(16, 0x11);
    naa6[0] = 0x60;
    Bytes naa5 = naa6;
    naa5[0] = 0x50;
    const Bytes vendor{0xDE, 0xAD, 0xBE, 0xEF};
    const Bytes registered{0x50, 0x00, 0xC5, 0x00, 0x12, 0x34, 0x56, 0x78};
    const Bytes otherRegistered{0x50, 0x00, 0xC5, 0x00, 0x99, 0x99, 0x99, 0x99};
    const Bytes serialText{'S', 'E', 'R', '1'};
    struct Case {
        const char* name;
        Bytes answer;
        bool result;
        uint8_t naaFirst;
        uint8_t vendorFirst;
        const char* worldWideName;
    } const cases[] = {
        {"naa 6 and vendor", page83({descriptor(1, 3, naa6), descriptor(2, 0, vendor)}), true, 0x60, 0xDE,
         "60111111111111111111111111111111"},
        {"naa 6 wins over naa 5", page83({descriptor(1, 3, registered), descriptor(1, 3, naa6)}), true, 0x60, 0x00,
         "60111111111111111111111111111111"},
        {"16 bytes starting with 5", page83({descriptor(1, 3, naa5), descriptor(2, 0, vendor)}), false, 0x00, 0xDE, ""},
        {"8-byte naa 5", page83({descriptor(2, 0, serialText), descriptor(1, 3, registered)}), true, 0x50, 0x00,
         "5000C50012345678"},
        {"the last naa 5", page83({descriptor(1, 3, otherRegistered), descriptor(1, 3, registered)}), true, 0x50,
         0x00, "5000C50012345678"},
        {"8 bytes of another naa", page83({descriptor(1, 3, {0x30, 1, 2, 3, 4, 5, 6, 7})}), false, 0x00, 0x00, ""},
        {"descriptor past the answer", prefix(page83({descriptor(1, 3, naa6)}), 20), false, 0x00, 0x00, ""},
        {"naa 5 past the answer", prefix(page83({descriptor(1, 3, registered)}), 14), false, 0x00, 0x00, ""},
        {"page length over 255", longPage83({descriptor(1, 3, naa6), descriptor(2, 0, vendor)}), true, 0x60, 0xDE,
         "60111111111111111111111111111111"},
    };
    for (const Case& c : cases) {
        rig.disk->vpdPages[0x83] = c.answer;
        _VolumeIdentifier identifier;
        VolumeIdentification identification(identifier);
        EXPECT_EQ(c.result, identification(rig.device)) << c.name;
        EXPECT_EQ((Bytes{0x12, 0x01, 0x83, 0x00, 0x9D, 0x00}), rig.last().cdb) << c.name;
        // Delivered either way: a page without the designator is no
        // identifier, not a command that never arrived.
        EXPECT_TRUE(identification.reached()) << c.name;
        EXPECT_STREQ(c.result ? SCSIStatus::DEFAULT_SUCCESS : SCSIStatus::DEFAULT_FAILURE,
                     identification.statusDescription())
            << c.name;
        EXPECT_EQ(c.naaFirst, identifier.naa[0]) << c.name;
        EXPECT_EQ(c.vendorFirst, identifier.vendorSpecific[0]) << c.name;
        if (c.result) {
            EXPECT_EQ(c.worldWideName, worldWideNameText(identifier)) << c.name;
        }
    }
    // A failed read is no identification, even over an identifier read before.
    _VolumeIdentifier kept;
    kept.naa[0] = 0x60;
    rig.disk->vpdPages.clear();
    VolumeIdentification refused(kept);
    EXPECT_FALSE(refused(rig.device));
}

// Mode data: header (mode data length, block descriptor length), block
// descriptors and pages.
Bytes modeData(uint16_t blockDescriptorLength, const std::vector<Bytes>& pages, int dataLength = -1)
{
    Bytes data(8 + blockDescriptorLength, 0);
    data[6] = static_cast<uint8_t>(blockDescriptorLength >> 8);
    data[7] = static_cast<uint8_t>(blockDescriptorLength);
    for (const Bytes& p : pages)
        data.insert(data.end(), p.begin(), p.end());
    const int length = dataLength >= 0 ? dataLength : static_cast<int>(data.size()) - 2;
    data[0] = static_cast<uint8_t>(length >> 8);
    data[1] = static_cast<uint8_t>(length);
    return data;
}

Bytes modePage(uint8_t code, std::size_t size)
{
    Bytes page(size, static_cast<uint8_t>(code));
    page[0] = code;
    page[1] = static_cast<uint8_t>(size - 2);
    return page;
}

// A page in the sub-page format: a 4-byte page header with a 2-byte length.
Bytes subpageFormatPage(uint8_t code, uint8_t subpage, std::size_t size)
{
    Bytes page(size, code);
    page[0] = static_cast<uint8_t>(0x40 | code);
    page[1] = subpage;
    page[2] = static_cast<uint8_t>((size - 4) >> 8);
    page[3] = static_cast<uint8_t>(size - 4);
    return page;
}

TEST_F(IdentificationPages, ModeSenseSplitsTheHeaderAndEveryPageWithinTheAnswer)
{
    Bytes endless = modeData(8, {modePage(0x08, 20)}, 46);
    endless.push_back(0x0A);
    endless.push_back(0xFE); // a page of 256 bytes where 12 remain
    endless.resize(endless.size() + 10, 0);
    struct Case {
        const char* name;
        Bytes answer;
        bool result;
        std::size_t header;
        std::vector<std::pair<int, std::size_t>> pages; // code, size
    } const cases[] = {
        {"two pages", modeData(8, {modePage(0x08, 20), modePage(0x0A, 12)}), true, 16, {{0x08, 20}, {0x0A, 12}}},
        {"saveable page", modeData(0, {modePage(0xA8, 6)}), true, 8, {{0x28, 6}}},
        {"page code twice", modeData(0, {modePage(0x08, 4), modePage(0x08, 6)}), true, 8, {{0x08, 6}}},
        {"sub-page format between two pages",
         modeData(0, {modePage(0x08, 20), subpageFormatPage(0x19, 1, 268), modePage(0x0A, 12)}), true, 8,
         {{0x08, 20}, {0x0A, 12}, {0x19, 268}}},
        {"page longer than what remains", endless, true, 16, {{0x08, 20}}},
        {"truncated answer", prefix(modeData(8, {modePage(8, 20), modePage(0x0A, 12)}), 40), true, 16, {{0x08, 20}}},
        {"empty header", Bytes(8, 0), false, 0, {}},
        {"no room for pages", modeData(8, {}), false, 0, {}},
        {"too short for a header", Bytes{0x00, 0x2E, 0x00}, false, 0, {}},
    };
    for (const Case& c : cases) {
        rig.disk->modeData = c.answer;
        ModeSense10 sense;
        EXPECT_EQ(c.result, sense(rig.device)) << c.name;
        EXPECT_EQ(c.header, sense.header().size()) << c.name;
        std::vector<std::pair<int, std::size_t>> pages;
        for (const auto& page : sense)
            pages.push_back({page.first, page.second.size()});
        EXPECT_EQ(c.pages, pages) << c.name;
    }
    EXPECT_EQ((Bytes{0x5A, 0x00, 0x3F, 0x00, 0x00, 0x00, 0x00, 0xFC, 0x00, 0x00}), rig.last().cdb);
    EXPECT_EQ(0xFC00u, rig.last().dataInLength);
}

} // namespace
