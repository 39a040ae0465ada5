/*
 * Runs the enclosure commands against a simulated disk and checks the version texts they extract
 * and the CDBs they send. Helpers build a configuration page and an element descriptor page from
 * one list of positions, so the element counts in the first describe the texts in the second. The
 * fixture stores both pages in the disk, reads the configuration first and then walks the
 * descriptors with its help. Other tests cut or corrupt those pages, read versions from a
 * manufacturing buffer, and compare the zoning and mode commands byte by byte.
 */
#include "tests/transport/SimDiskRig.h"
#include "transport/scsi/EnclosureCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using Bytes = std::vector<uint8_t>;

namespace {

void append(Bytes& bytes, const std::string& text) { bytes.insert(bytes.end(), text.begin(), text.end()); }

// A diagnostic page: code, the page length filled in, generation code.
Bytes diagnosticPage(uint8_t code, const Bytes& body)
{
    Bytes page(8 + body.size(), 0);
    page[0] = code;
    page[7] = 1;
    std::copy(body.begin(), body.end(), page.begin() + 8);
    // The length leaves out the first four bytes of the page, up to and including the length
    // itself: a page of 136 bytes says 132.
    const std::size_t length = page.size() - 4;
    page[2] = static_cast<uint8_t>(length >> 8);
    page[3] = static_cast<uint8_t>(length);
    return page;
}

// What one type descriptor position holds: the element count and the texts
// of its overall descriptor and of each element descriptor.
struct Position {
    // Written to the configuration page as it stands and not derived from the elements, so a test
    // must keep the two in step unless it wants them to disagree.
    uint8_t count = 0;
    std::string overall;
    std::vector<std::string> elements;
};

// The configuration page (enclosure descriptor of 36 bytes with its
// revision at 44..47) and the element descriptor page of 22 positions.
std::pair<Bytes, Bytes> enclosurePages(std::vector<Position> positions)
{
    // Both pages must describe every position, since a descriptor is found only by walking over
    // all those before it; positions the test left out become empty ones.
    positions.resize(ReadEnclosureSubcomponentVersions2::PositionCount);
    Bytes configuration(4, 0);
    configuration[3] = 36; // enclosure descriptor length, at page byte 11
    Bytes descriptor(36, 0);
    std::copy_n("2.15", 4, descriptor.begin() + 32);
    configuration.insert(configuration.end(), descriptor.begin(), descriptor.end());
    Bytes elements;
    for (const Position& p : positions) {
        // These entries start at page byte 48, after the 12 bytes before the enclosure descriptor
        // and its 36, so position p has its count at byte 49 + 4p.
        configuration.insert(configuration.end(), {0x02, p.count, 0, 0});
        // Each text follows a four-byte header with its length in the last byte, so even an empty
        // text takes 4 bytes, and texts must stay below 256 characters.
        elements.insert(elements.end(), {0, 0, 0, static_cast<uint8_t>(p.overall.size())});
        append(elements, p.overall);
        for (const std::string& text : p.elements) {
            elements.insert(elements.end(), {0, 0, 0, static_cast<uint8_t>(text.size())});
            append(elements, text);
        }
    }
    return {diagnosticPage(0x01, configuration), diagnosticPage(0x07, elements)};
}

class EnclosureCommands : public ::testing::Test {
protected:
    // Reads both pages and walks them; the versions of all positions.
    std::vector<std::string> versions(const Bytes& configurationPage, const Bytes& elementPage)
    {
        rig.disk->diagnosticPages[0x01] = configurationPage;
        rig.disk->diagnosticPages[0x07] = elementPage;
        ENCLOSURE_CONFIGURATION_DIAGNOSTIC_PAGE_DATA configuration;
        ReadEnclosureConfigurationDiagnosticPage readConfiguration(configuration);
        EXPECT_TRUE(readConfiguration(rig.device));
        revision = readConfiguration.getSEPRevisionLevel();
        ELEMENT_DESCRIPTOR_DIAGNOSTIC_PAGE page;
        ReadEnclosureSubcomponentVersions2 read(page);
        // The result is left unchecked, because some cases hand in damaged pages and are judged by
        // the versions alone.
        read(rig.device);
        read.getEnclosureSubcomponentVersions(configuration);
        std::vector<std::string> result;
        for (unsigned i = 0; i < ReadEnclosureSubcomponentVersions2::PositionCount; ++i)
            result.push_back(read.version(i));
        return result;
    }
    TransportTest::SimDiskRig rig;
    std::string revision;
};

TEST_F(EnclosureCommands, ElementDescriptorsGiveVersionsOfTheirPositions)
{
    std::vector<Position> positions(22);
    // Gives no version, but its descriptors still have to be stepped over to reach position 3.
    positions[0] = {2, "", {"0000", "0000"}};
    positions[3] = {2, "", {"1.05xx", "2.00xx"}};
    positions[4] = {0, "4.00", {}}; // no elements: no version, not even the overall one
    // The overall text wins over the element's own: 3.10 is expected and not 9.99.
    positions[6] = {1, "3.10", {"9.99"}};
    positions[10] = {1, "", {"x"}}; // too short a text for a version
    const auto pages = enclosurePages(positions);
    const std::vector<std::string> found = versions(pages.first, pages.second);
    EXPECT_EQ("2.15", revision);
    // Only the first four characters of a text count, so 1.05xx gives 1.05.
    EXPECT_EQ("(1) 1.05, (2) 2.00", found[3]);
    EXPECT_EQ("", found[4]);
    EXPECT_EQ("(1) 3.10", found[6]);
    EXPECT_EQ("(1) 3.10", found[12]); // taken over from position 6
    EXPECT_EQ("", found[0]);          // no version kept at this position
    EXPECT_EQ("", found[10]);
    EXPECT_EQ((Bytes{0x1C, 0x01, 0x01, 0x04, 0x08, 0x00}), rig.disk->exchanges().front().cdb);
    // 1032 is 0x0408, the 04 08 in bytes 3 and 4 of the CDB.
    EXPECT_EQ(1032u, rig.disk->exchanges().front().dataInLength);
    EXPECT_EQ((Bytes{0x1C, 0x01, 0x07, 0x04, 0x08, 0x00}), rig.last().cdb);
}

TEST_F(EnclosureCommands, TheWalkStopsWhereEitherPageEnds)
{
    std::vector<Position> positions(22);
    positions[3] = {3, "", {"1.00", "1.01", "1.02"}};
    auto pages = enclosurePages(positions);
    // The cut falls after the page header (8), three empty positions (12), the overall descriptor
    // (4) and two elements (16), two bytes into the third element's header. The page's own length
    // field still names the whole page, so it cannot bound the walk. A count of 200 runs on into
    // the empty descriptors behind, which add no version. A length of 250 at position 0 passes the
    // end of the 120-byte page, so position 3 is never reached. The 1500 bytes exceed the 1032
    // asked for.
    struct Case {
        const char* name;
        Bytes configuration;
        Bytes elements;
        std::string position3;
    } cases[] = {
        {"whole", pages.first, pages.second, "(1) 1.00, (2) 1.01, (3) 1.02"},
        {"element page cut in the third text", pages.first, Bytes(pages.second.begin(), pages.second.begin() + 8 + 12 + 4 + 16 + 2), "(1) 1.00, (2) 1.01"},
        {"element count past the page", [&] { Bytes c = pages.first; c[12 + 36 + 12 + 1] = 200; return c; }(), pages.second,
         "(1) 1.00, (2) 1.01, (3) 1.02"},
        {"descriptor text past the page", pages.first, [&] { Bytes e = pages.second; e[8 + 3] = 250; return e; }(), ""},
        {"oversized element page", pages.first, [&] { Bytes e = pages.second; e.resize(1500, 0xFF); return e; }(),
         "(1) 1.00, (2) 1.01, (3) 1.02"},
    };
    for (Case& c : cases)
        EXPECT_EQ(c.position3, versions(c.configuration, c.elements)[3]) << c.name;
}

TEST_F(EnclosureCommands, ManufacturingBufferVersionsByType)
{
    // Four bytes of header and room for 20 entries of 8 bytes each; an entry left at zero marks
    // the end.
    Bytes buffer(164, 0);
    auto entry = [&buffer](std::size_t i, uint8_t type, const char* version) {
        buffer[4 + 8 * i] = 0x10;
        buffer[4 + 8 * i + 2] = type;
        std::copy_n(version, 4, buffer.begin() + 4 + 8 * i + 4);
    };
    entry(0, 1, "1.0 ");
    entry(1, 1, "1.2 ");
    // An unknown type is passed over without ending the walk: entry 3 behind it is still found.
    entry(2, 9, "7.77"); // no such type
    entry(3, 4, "4.40");
    buffer[4 + 8 * 5] = 0x10; // an entry after the end marker is not read
    rig.disk->readBuffers[0xD0] = buffer;
    MANUFACTURING_DIAGNOSTIC_INQUIRY_ID_PARAMETER_DATA data;
    ReadEnclosureSubcomponentVersions read(data);
    ASSERT_TRUE(read(rig.device));
    EXPECT_TRUE(read.getEnclosureSubcomponentVersions());
    // Numbers run within a type, and the padding blank of the version text is dropped.
    EXPECT_EQ("(1) 1.0, (2) 1.2", read.version(1));
    EXPECT_EQ("(1) 4.40", read.version(4));
    EXPECT_EQ("", read.version(0));

    // 14 bytes are the header (4), the first entry (8) and 2 bytes of the second, which must not
    // count.
    rig.disk->readBuffers[0xD0] = Bytes(buffer.begin(), buffer.begin() + 14); // cut inside the second entry
    MANUFACTURING_DIAGNOSTIC_INQUIRY_ID_PARAMETER_DATA cut;
    ReadEnclosureSubcomponentVersions short_(cut);
    ASSERT_TRUE(short_(rig.device));
    short_.getEnclosureSubcomponentVersions();
    EXPECT_EQ("(1) 1.0", short_.version(1));
}

TEST_F(EnclosureCommands, ZoningModeAndRescanUseTheControllerForms)
{
    // Each command is wrapped in a function so that it is built and sent only once its answer is
    // queued. Writes carry their value in byte 2 (2 and 0 for zoning, 5 for the mode); the two
    // reads differ only in byte 8.
    struct Case {
        const char* name;
        std::function<bool()> run;
        Bytes cdb;
    } const cases[] = {
        {"zoning on", [this] { return WriteSEPZoning(true)(rig.device); }, {0x27, 0, 0x02, 0, 0, 0, 0x10, 0, 0, 0}},
        {"zoning off", [this] { return WriteSEPZoning(false)(rig.device); }, {0x27, 0, 0x00, 0, 0, 0, 0x10, 0, 0, 0}},
        {"mode 5", [this] { return WriteSEPConfigurationMode(5)(rig.device); }, {0x27, 0, 0x05, 0, 0, 0, 0x10, 0, 0, 0}},
        {"read zoning", [this] { _SEP_ZONING_BUFFER b; return ReadSEPZoning(b)(rig.device); },
         {0x26, 0, 0, 0, 0, 0, 0x11, 0, 0x02, 0}},
        {"read mode", [this] { _SEP_CONFIGURATION_MODE_BUFFER b; return ReadSEPConfigurationMode(b)(rig.device); },
         {0x26, 0, 0, 0, 0, 0, 0x11, 0, 0x04, 0}},
    };
    for (const Case& c : cases) {
        rig.disk->pending.push_back(Sim::ScsiAnswer());
        EXPECT_TRUE(c.run()) << c.name;
        EXPECT_EQ(c.cdb, rig.last().cdb) << c.name;
    }
}

} // namespace
