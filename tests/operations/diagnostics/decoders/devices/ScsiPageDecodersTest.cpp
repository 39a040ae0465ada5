// The SCSI page sections of the diagnostic data over a simulated drive or
// enclosure processor: the unit serial number and identification pages,
// every mode page, and the enclosure subcomponent versions from the
// manufacturing buffer or the enclosure services pages; each page cut,
// oversized or refused.
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"
#include "tests/operations/diagnostics/DiagnosticTree.h"
#include "tests/transport/SimDiskRig.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace DiagnosticTest;
using Operations::ReadDeviceDiagnosticInfo;
using Bytes = std::vector<uint8_t>;
using Members = std::vector<std::pair<std::string, std::string>>; // (name, value)

// Each test loads a canned answer into the simulated disk, runs one decoder of
// ReadDeviceDiagnosticInfo on the rig's device under a fresh parent node, and compares the
// resulting tree and often the command block sent. The builder functions make well-formed pages by
// default, and some take an explicit length so that a page can claim more or less than it holds. A
// refused command is expected to leave a structure of error nodes in place of members. The rig is
// shared by the cases of one test, so each case overwrites the answer it depends on before calling
// the decoder.
class ScsiPageDecoders : public ::testing::Test {
protected:
    // A new node for each decoder run keeps the child counts exact, because the decoders append to
    // whatever parent they are given.
    CompositePtr parent() const { return structureNode("parent"); }

    // GoogleTest builds a new fixture for each test, so pages set here last through the cases of
    // one test but do not reach the next test.
    TransportTest::SimDiskRig rig;
};

// The (name, value) pairs of a node's MEMBER children.
Members membersOf(const CompositePtr& node)
{
    Members members;
    // Children of other kinds, such as error nodes, are passed over, so a failed command compares
    // as an empty list. Order and duplicates are kept, which makes the comparisons in the tests
    // sensitive to both.
    for (const CompositePtr& child : children(node))
        if (child->first == "ATTR_NAME_MEMBER")
            members.emplace_back(text(child, "ATTR_NAME_NAME"), text(child, "ATTR_NAME_VALUE"));
    return members;
}

// The error node names of a failed command's structure.
std::vector<std::string> errorsOf(const CompositePtr& node)
{
    std::vector<std::string> names;
    for (const CompositePtr& child : children(node)) {
        // A member among the errors is reported without ending the loop, so the list of names
        // still comes back for the caller to compare.
        EXPECT_EQ("ATTR_NAME_ERROR", child->first);
        names.push_back(text(child, "ATTR_NAME_NAME"));
    }
    return names;
}

// The order matters: errorsOf returns names in tree order, and the refused page test reads the
// SCSI status at index 1 of this list.
const std::vector<std::string> ScsiErrorFields{"wCommandStatus", "bScsiStatus", "bSenseKey", "bASC", "bASCQ"};

// A negative pageLength means the length is taken from the serial. An explicit one lets the page
// claim a length that differs from what it carries.
Bytes page80(const std::string& serial, int pageLength = -1)
{
    Bytes page(4 + serial.size(), 0);
    page[1] = 0x80;
    // Only the low length byte is written and byte 2 stays zero, so the page can state at most 255
    // bytes.
    page[3] = static_cast<uint8_t>(pageLength >= 0 ? pageLength : serial.size());
    std::copy(serial.begin(), serial.end(), page.begin() + 4);
    return page;
}

TEST_F(ScsiPageDecoders, TheSerialNumberIsShownAsThePageLengthSaysWithinTheBuffer)
{
    // The inquiry asks for 255 bytes and the page header takes 4 of them, which leaves 251 for the
    // serial. The four X characters added in the oversized case lie just beyond that and must not
    // show up in the value.
    const std::string full(251, 'S');
    // The size and value follow the length the page states, not the text found in it. The strings
    // with zero bytes are built with an explicit count, since the plain constructor would stop at
    // the first zero and hide a decoder that does the same.
    const struct {
        const char* name;
        Bytes answer;
        std::string size;
        std::string value;
    } cases[] = {
        {"length 0", page80(""), "0", ""},
        {"leading blanks kept", page80("   SER01"), "8", "   SER01"},
        {"zero bytes kept", page80(std::string("AB\0\0", 4)), "4", std::string("AB\0\0", 4)},
        // A claim of 255 bytes is cut to the 251 the buffer holds after the
        // header.
        {"oversized claim", page80(full + "XXXX", 255), "251", full},
        // A short answer: the bytes that came, zeros after them.
        {"cut answer", Bytes{0x00, 0x80, 0x00, 0x06, 'A', 'B'}, "6", std::string("AB\0\0\0\0", 6)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rig.disk->vpdPages[0x80] = c.answer;
        const CompositePtr node = parent();
        ReadDeviceDiagnosticInfo::GetVPDPage80(rig.device, node);
        // The fatal form is needed here because the next line indexes the child, and an empty node
        // would otherwise be read out of range.
        ASSERT_EQ(1u, children(node).size());
        const CompositePtr structure = children(node)[0];
        EXPECT_EQ("VPD_PAGE_80", text(structure, "ATTR_NAME_NAME"));
        ASSERT_EQ(1u, children(structure).size());
        const CompositePtr member = children(structure)[0];
        // Comparing the whole list of keys makes an added attribute fail as well as a missing one.
        EXPECT_EQ((std::vector<std::string>{"ATTR_NAME_NAME", "ATTR_NAME_SIZE", "ATTR_NAME_TYPE", "ATTR_NAME_VALUE"}),
                  keys(member));
        EXPECT_EQ("bProductSerialNumber", text(member, "ATTR_NAME_NAME"));
        EXPECT_EQ("char []", text(member, "ATTR_NAME_TYPE"));
        EXPECT_EQ(c.size, text(member, "ATTR_NAME_SIZE"));
        EXPECT_EQ(c.value, text(member, "ATTR_NAME_VALUE"));
        // This is an INQUIRY with the vital product data bit set, page 80h and an allocation
        // length of 00FFh, or 255 bytes.
        EXPECT_EQ((Bytes{0x12, 0x01, 0x80, 0x00, 0xFF, 0x00}), rig.last().cdb);
    }
}

// The descriptors are laid end to end after the 4-byte header. As in page80, a negative pageLength
// means the true length is used.
Bytes page83(const std::vector<Bytes>& descriptors, int pageLength = -1)
{
    Bytes page{0x00, 0x83, 0x00, 0x00};
    for (const Bytes& d : descriptors)
        page.insert(page.end(), d.begin(), d.end());
    page[3] = static_cast<uint8_t>(pageLength >= 0 ? pageLength : page.size() - 4);
    return page;
}

// The first two bytes are passed raw so that a case can set bits the decoder has to mask off. Byte
// 3 holds the identifier length, which is also what leads to the next descriptor.
Bytes descriptor(uint8_t byte0, uint8_t byte1, const Bytes& identifier)
{
    Bytes d(4 + identifier.size(), 0);
    d[0] = byte0;
    d[1] = byte1;
    d[3] = static_cast<uint8_t>(identifier.size());
    std::copy(identifier.begin(), identifier.end(), d.begin() + 4);
    return d;
}

TEST_F(ScsiPageDecoders, EachIdentificationDescriptorIsOneInstanceOfFiveMembers)
{
    const Bytes naa{0x50, 0x00, 0xC5, 0x00, 0x12, 0x34, 0x56, 0x78};
    // The packed bytes show the masking. 0x61 gives code set 1 from its low four bits; 0x93 gives
    // type 3 from its low four bits and association 1 from bits 4 and 5, with the top bit ignored;
    // 0xA4 gives type 4 and association 2. A page length of 7 yields no instance even though its
    // descriptor with three identifier bytes is complete, and neither does a page whose code byte
    // is not 83h.
    const struct {
        const char* name;
        Bytes answer;
        std::vector<Members> instances;
    } cases[] = {
        {"three descriptors",
         page83({descriptor(0x61, 0x93, naa), descriptor(0x02, 0x01, {'V', 'N'}), descriptor(0x01, 0xA4, {0, 1})}),
         {{{"bCodeSet", "0x01"}, {"bIdentifierType", "0x03"}, {"bAssociation", "0x01"}, {"bIdentifierLength", "0x08"},
           {"bIdentifier", "0x50 0x00 0xC5 0x00 0x12 0x34 0x56 0x78"}},
          {{"bCodeSet", "0x02"}, {"bIdentifierType", "0x01"}, {"bAssociation", "0x00"}, {"bIdentifierLength", "0x02"},
           {"bIdentifier", "0x56 0x4E"}},
          {{"bCodeSet", "0x01"}, {"bIdentifierType", "0x04"}, {"bAssociation", "0x02"}, {"bIdentifierLength", "0x02"},
           {"bIdentifier", "0x00 0x01"}}}},
        {"identifier length 0", page83({descriptor(0x02, 0x00, {}), descriptor(0x01, 0x03, naa)}),
         {{{"bCodeSet", "0x02"}, {"bIdentifierType", "0x00"}, {"bAssociation", "0x00"}, {"bIdentifierLength", "0x00"},
           {"bIdentifier", ""}},
          {{"bCodeSet", "0x01"}, {"bIdentifierType", "0x03"}, {"bAssociation", "0x00"}, {"bIdentifierLength", "0x08"},
           {"bIdentifier", "0x50 0x00 0xC5 0x00 0x12 0x34 0x56 0x78"}}}},
        {"page length 7", page83({descriptor(0x01, 0x03, {1, 2, 3})}, 7), {}},
        {"another page", [&] { Bytes p = page83({descriptor(1, 3, naa)}); p[1] = 0x80; return p; }(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rig.disk->vpdPages[0x83] = c.answer;
        const CompositePtr node = parent();
        ReadDeviceDiagnosticInfo::GetVPDPage83(rig.device, node);
        ASSERT_EQ(1u, children(node).size());
        const CompositePtr structure = children(node)[0];
        EXPECT_EQ("VPD_PAGE_83", text(structure, "ATTR_NAME_NAME"));
        // The array node is expected even when no descriptor was decoded, so the cases without
        // instances differ only in its child count.
        ASSERT_EQ(1u, children(structure).size());
        const CompositePtr array = children(structure)[0];
        EXPECT_EQ("ATTR_NAME_MEMBER_STRUCTURE", array->first);
        EXPECT_EQ("DEVICE_IDENTIFICATION []", text(array, "ATTR_NAME_TYPE"));
        EXPECT_EQ("array", text(array, "ATTR_NAME_NAME"));
        EXPECT_EQ((std::vector<std::string>{"ATTR_NAME_NAME", "ATTR_NAME_TYPE"}), keys(array));
        std::vector<Members> instances;
        for (const CompositePtr& instance : children(array)) {
            EXPECT_EQ((std::vector<std::string>{"ATTR_NAME_OFFSET"}), keys(instance));
            // The offset is 0 for each instance, whatever its position in the page.
            EXPECT_EQ("0", text(instance, "ATTR_NAME_OFFSET"));
            instances.push_back(membersOf(instance));
            for (const CompositePtr& member : children(instance)) {
                const bool identifier = text(member, "ATTR_NAME_NAME") == "bIdentifier";
                // The identifier's size is a fixed 124 and does not follow the identifier length,
                // so an empty identifier still reports 124.
                EXPECT_EQ(identifier ? "124" : "1", text(member, "ATTR_NAME_SIZE"));
                EXPECT_EQ(identifier ? "BYTE []" : "BYTE", text(member, "ATTR_NAME_TYPE"));
                EXPECT_EQ("<absent>", text(member, "ATTR_NAME_OFFSET"));
            }
        }
        EXPECT_EQ(c.instances, instances);
    }
}

// A refused inquiry leaves the error structure of the page, and the next
// decoder of the visit still reads its own page.
TEST_F(ScsiPageDecoders, ARefusedPageLeavesItsErrorStructureAndTheNextPageIsRead)
{
    // With the map emptied and only page 83h put back, the request for page 80h is the one the
    // drive refuses.
    rig.disk->vpdPages.clear();
    rig.disk->vpdPages[0x83] = page83({descriptor(0x01, 0x03, {9, 8, 7, 6, 5, 4, 3, 2})});
    const CompositePtr node = parent();
    ReadDeviceDiagnosticInfo::GetVPDPage80(rig.device, node);
    ReadDeviceDiagnosticInfo::GetVPDPage83(rig.device, node);
    ASSERT_EQ(2u, children(node).size());
    const CompositePtr refused = children(node)[0];
    EXPECT_EQ("VPD_PAGE_80", text(refused, "ATTR_NAME_NAME"));
    EXPECT_EQ(ScsiErrorFields, errorsOf(refused));
    EXPECT_EQ("0x02", text(children(refused)[1], "ATTR_NAME_VALUE")); // CHECK CONDITION
    EXPECT_EQ("VPD_PAGE_83", text(children(node)[1], "ATTR_NAME_NAME"));
    // The path runs from the page 83h structure to its array node, whose single child is the one
    // descriptor set above.
    EXPECT_EQ(1u, children(children(children(node)[1])[0]).size());

    // The second half has two failures in a row, from different commands. Each must leave its own
    // named structure under the same parent, in the order of the calls.
    const CompositePtr other = parent();
    ReadDeviceDiagnosticInfo::GetModeSense(rig.device, other); // no mode data: a failed command
    rig.disk->vpdPages.clear();
    ReadDeviceDiagnosticInfo::GetVPDPage83(rig.device, other);
    EXPECT_EQ((std::vector<std::string>{"MODE_SENSE_10", "VPD_PAGE_83"}), childNames(other));
    EXPECT_EQ(ScsiErrorFields, errorsOf(children(other)[1]));
}

// Mode data: header (mode data length, block descriptor length), block
// descriptors and pages.
Bytes modeData(uint16_t blockDescriptorLength, const std::vector<Bytes>& pages, int dataLength = -1)
{
    // The mode parameter header for the 10-byte command is 8 bytes, with the block descriptor
    // length big-endian in bytes 6 and 7.
    Bytes data(8 + blockDescriptorLength, 0);
    data[6] = static_cast<uint8_t>(blockDescriptorLength >> 8);
    data[7] = static_cast<uint8_t>(blockDescriptorLength);
    // The block descriptors get a rising nonzero pattern, B8h to BFh for a length of 8, so that a
    // missing or shifted byte in the reported header is noticed.
    for (std::size_t i = 8; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(0xB0 + i);
    for (const Bytes& page : pages)
        data.insert(data.end(), page.begin(), page.end());
    // The mode data length does not count its own two bytes. Pages of 3, 4 and 5 bytes after the
    // 8-byte header make 20 bytes and a stated length of 18.
    const std::size_t length = dataLength >= 0 ? static_cast<std::size_t>(dataLength) : data.size() - 2;
    data[0] = static_cast<uint8_t>(length >> 8);
    data[1] = static_cast<uint8_t>(length);
    return data;
}

// The code byte is written as given, so a caller can set its top bit. The length counts only the
// bytes after the first two, so the page takes length plus 2 bytes.
Bytes modePage(uint8_t codeByte, std::size_t length, uint8_t fill)
{
    Bytes page{codeByte, static_cast<uint8_t>(length)};
    page.insert(page.end(), length, fill);
    return page;
}

// This mirrors the text form the decoders are expected to give byte arrays: uppercase hex with a
// 0x prefix, one blank between bytes, and an empty string for no bytes.
std::string hexOf(const Bytes& bytes)
{
    std::string text;
    // A blank, four characters of hex and the terminating zero need 6 bytes, so 8 are enough.
    char digits[8];
    for (uint8_t b : bytes) {
        std::snprintf(digits, sizeof digits, "%s0x%02X", text.empty() ? "" : " ", b);
        text += digits;
    }
    return text;
}

TEST_F(ScsiPageDecoders, ModePagesFollowTheHeaderInAscendingPageCode)
{
    const Bytes p01 = modePage(0x01, 2, 0x11), p08 = modePage(0x08, 3, 0x22), p0a = modePage(0x0A, 1, 0x33);
    const Bytes p08later = modePage(0x08, 2, 0x44), ps88 = modePage(0x88, 2, 0x55);
    // A page length of FEh makes a page of 256 bytes, a size that no longer fits in one byte. The
    // page after it starts at offset 264 and is found only if the step is computed in a wider
    // type.
    const Bytes big = modePage(0x19, 0xFE, 0x66), p1c = modePage(0x1C, 1, 0x77);
    // The reported header covers the 8 fixed bytes and the block descriptors after them, so the
    // expected text has to include both.
    const auto headerOf = [](const Bytes& data, std::size_t blockDescriptors) {
        return hexOf(Bytes(data.begin(), data.begin() + 8 + blockDescriptors));
    };
    using Pages = std::vector<std::pair<std::string, Bytes>>; // (page number, bytes)
    const Bytes plain = modeData(0, {p0a, p01, p08});
    const Bytes withBlocks = modeData(8, {p08});
    const Bytes repeated = modeData(0, {p08, p01, p08later});
    const Bytes saveable = modeData(0, {ps88});
    const Bytes longPage = modeData(0, {big, p1c});
    // The mode data length claims a page that never came: the walk stops
    // before it.
    Bytes cut = modeData(0, {p01, p08});
    // Page 01h ends at byte 12 and page 08h would end at byte 17. Removing two bytes leaves 15, so
    // page 08h has its code and length but only one of its three data bytes.
    cut.resize(cut.size() - 2);
    // Bytes past the mode data length are not pages.
    Bytes trailing = modeData(0, {p01});
    // The stated length of 10 ends the mode data at byte 12, exactly where the complete page 08h
    // is appended.
    trailing.insert(trailing.end(), p08.begin(), p08.end());
    // Pages are expected sorted by number, and the later of two pages with the same number
    // replaces the earlier. The top bit of the code byte is removed from the page number, but the
    // page data keeps the original byte, so 88h is listed as 0x08 with data that starts with 0x88.
    const struct {
        const char* name;
        Bytes answer;
        std::string header;
        Pages pages;
    } cases[] = {
        {"out of order", plain, headerOf(plain, 0), {{"0x01", p01}, {"0x08", p08}, {"0x0A", p0a}}},
        {"block descriptors of 8", withBlocks, headerOf(withBlocks, 8), {{"0x08", p08}}},
        {"a repeated page", repeated, headerOf(repeated, 0), {{"0x01", p01}, {"0x08", p08later}}},
        {"page-saveable bit", saveable, headerOf(saveable, 0), {{"0x08", ps88}}},
        {"page length FEh", longPage, headerOf(longPage, 0), {{"0x19", big}, {"0x1C", p1c}}},
        {"truncated", cut, headerOf(cut, 0), {{"0x01", p01}}},
        {"past the mode data length", trailing, headerOf(trailing, 0), {{"0x01", p01}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rig.disk->modeData = c.answer;
        const CompositePtr node = parent();
        ReadDeviceDiagnosticInfo::GetModeSense(rig.device, node);
        // MODE SENSE(10) asks for page code 3Fh, which means all pages, with an allocation length
        // of FC00h in bytes 7 and 8.
        EXPECT_EQ((Bytes{0x5A, 0x00, 0x3F, 0x00, 0x00, 0x00, 0x00, 0xFC, 0x00, 0x00}), rig.last().cdb);
        ASSERT_EQ(1u, children(node).size());
        const CompositePtr structure = children(node)[0];
        EXPECT_EQ("MODE_SENSE_10", text(structure, "ATTR_NAME_NAME"));
        ASSERT_EQ(2u, children(structure).size());
        const CompositePtr header = children(structure)[0];
        EXPECT_EQ("bHeader", text(header, "ATTR_NAME_NAME"));
        EXPECT_EQ("BYTE []", text(header, "ATTR_NAME_TYPE"));
        // The size attribute is 0 here and for the page data below, although both values hold
        // bytes.
        EXPECT_EQ("0", text(header, "ATTR_NAME_SIZE"));
        EXPECT_EQ(c.header, text(header, "ATTR_NAME_VALUE"));
        const CompositePtr pages = children(structure)[1];
        EXPECT_EQ("MODE_SENSE_PAGE []", text(pages, "ATTR_NAME_TYPE"));
        EXPECT_EQ("ModePage", text(pages, "ATTR_NAME_NAME"));
        Pages found;
        for (const CompositePtr& instance : children(pages)) {
            EXPECT_EQ("0", text(instance, "ATTR_NAME_OFFSET"));
            const std::vector<CompositePtr> members = children(instance);
            ASSERT_EQ(2u, members.size());
            EXPECT_EQ("bPageNumber", text(members[0], "ATTR_NAME_NAME"));
            EXPECT_EQ("1", text(members[0], "ATTR_NAME_SIZE"));
            EXPECT_EQ("bPageData", text(members[1], "ATTR_NAME_NAME"));
            EXPECT_EQ("0", text(members[1], "ATTR_NAME_SIZE"));
            // The decoded hex text is mapped back to the expected bytes it equals. Data that
            // matches no expected page leaves the entry empty, which makes the comparison after
            // the loop fail.
            found.emplace_back(text(members[0], "ATTR_NAME_VALUE"), Bytes());
            for (const auto& p : c.pages)
                if (hexOf(p.second) == text(members[1], "ATTR_NAME_VALUE"))
                    found.back().second = p.second;
        }
        EXPECT_EQ(c.pages, found);
    }
}

// A header with no page after it is a failed command whose statuses are
// all zero.
TEST_F(ScsiPageDecoders, ModeDataWithoutAPageIsAFailedCommand)
{
    // The length of 6 is the true one for a bare 8-byte header, so the answer is consistent and
    // lacks only pages.
    rig.disk->modeData = modeData(0, {}, 6);
    const CompositePtr node = parent();
    ReadDeviceDiagnosticInfo::GetModeSense(rig.device, node);
    ASSERT_EQ(1u, children(node).size());
    const CompositePtr structure = children(node)[0];
    EXPECT_EQ("MODE_SENSE_10", text(structure, "ATTR_NAME_NAME"));
    EXPECT_EQ(ScsiErrorFields, errorsOf(structure));
    // The command itself succeeded, so there is no status to report. The width of the zero follows
    // the type: four hex digits for a WORD and two for the others.
    for (const CompositePtr& error : children(structure))
        EXPECT_EQ(text(error, "ATTR_NAME_TYPE") == "WORD" ? "0x0000" : "0x00", text(error, "ATTR_NAME_VALUE"));
}

// The manufacturing buffer: a 4-byte header, then up to twenty 8-byte
// version entries (tag, kind, version).
Bytes versionBuffer(const std::vector<std::pair<uint8_t, std::string>>& entries, uint8_t tag = 0x10)
{
    // The last header byte, A0h, is 160, the size of twenty 8-byte entries. It stays the same
    // however many entries follow.
    Bytes buffer{0x00, 0x00, 0x00, 0xA0};
    for (const auto& entry : entries) {
        Bytes e{tag, 0x00, entry.first, 0x00};
        e.insert(e.end(), entry.second.begin(), entry.second.end());
        // The version field is the last four bytes of an entry. Shorter text is padded with
        // blanks, and longer text would be cut by the same call.
        e.resize(8, ' ');
        buffer.insert(buffer.end(), e.begin(), e.end());
    }
    return buffer;
}

TEST_F(ScsiPageDecoders, TheManufacturingBufferGivesVersionsByKind)
{
    // Twenty-one entries of one kind, with versions 0001 to 0021, show by their numbers which
    // entries were read.
    std::vector<std::pair<uint8_t, std::string>> twentyOne;
    for (int i = 1; i <= 21; ++i) {
        char version[5];
        std::snprintf(version, sizeof version, "%04d", i);
        twentyOne.emplace_back(1, version);
    }
    // The expected text runs from "(1) 0001, (2) 0002" up to "(20) 0020". It ends there because
    // the twenty-first entry must not appear.
    std::string twenty;
    for (int i = 1; i <= 20; ++i) {
        char item[16];
        std::snprintf(item, sizeof item, "%s(%d) %04d", i == 1 ? "" : ", ", i, i);
        twenty += item;
    }
    // Numbering runs separately for each kind, and a skipped entry uses up no number: after "ABCD"
    // is dropped, "2.1a" becomes "(1) 2.1". Members come in kind order whatever the entry order,
    // so the kind 0 entry stored last is listed first as SEP. The cut answer holds only two of the
    // four version bytes of its entry and gives no member.
    const struct {
        const char* name;
        Bytes answer;
        Members members;
    } cases[] = {
        {"first tag 0", versionBuffer({{0, "0150"}}, 0x00), {}},
        {"two power supplies", versionBuffer({{6, "0110"}, {6, "0112"}}), {{"PowerSupply", "(1) 0110, (2) 0112"}}},
        {"kind 7 and a version without digits skipped",
         versionBuffer({{7, "0999"}, {2, "ABCD"}, {2, "2.1a"}, {0, "1.50"}}),
         {{"SEP", "(1) 1.50"}, {"FanControlModule(FCM)", "(1) 2.1"}}},
        {"every kind in kind order", versionBuffer({{5, "5"}, {4, "4"}, {3, "3"}, {1, "1"}}),
         {{"BackplaneModule(BPM)", "(1) 1"}, {"HealthMonitorModule(HMM)", "(1) 3"},
          {"SevenSegmentLEDDisplay", "(1) 4"}, {"ISMIC(BladeEnclosureSwitchModule)", "(1) 5"}}},
        {"a tag ending the list", [] {
             Bytes b = versionBuffer({{0, "0001"}, {0, "0002"}, {0, "0003"}});
             // Byte 12 is the tag of the second entry. Once it differs from the first tag the list
             // ends, so the third entry is not read even though its tag matches again.
             b[4 + 8] = 0x11;
             return b;
         }(),
         {{"SEP", "(1) 0001"}}},
        {"twenty entries, a twenty-first never read", versionBuffer(twentyOne),
         {{"BackplaneModule(BPM)", twenty}}},
        {"a cut answer", Bytes{0x00, 0x00, 0x00, 0x08, 0x10, 0x00, 0x00, 0x00, '0', '1'}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rig.disk->readBuffers[0xD0] = c.answer;
        const CompositePtr node = parent();
        ReadDeviceDiagnosticInfo::GetEnclosureSubcomponentVersions(rig.device, node);
        // READ BUFFER for buffer D0h asks for A4h bytes, 164 in all: the 4-byte header and twenty
        // entries. A twenty-first entry lies outside the transfer.
        EXPECT_EQ((Bytes{0x3C, 0x01, 0xD0, 0x00, 0x00, 0x00, 0x00, 0x00, 0xA4, 0x00}), rig.last().cdb);
        ASSERT_EQ(1u, children(node).size());
        const CompositePtr structure = children(node)[0];
        EXPECT_EQ("SUBCOMPONENT_VERSIONS", text(structure, "ATTR_NAME_NAME"));
        // The structure node is expected even when there are no members, so an empty list here
        // does not mean a failed command.
        EXPECT_EQ(c.members, membersOf(structure));
        for (const CompositePtr& member : children(structure)) {
            EXPECT_EQ("BYTE", text(member, "ATTR_NAME_TYPE"));
            EXPECT_EQ("1", text(member, "ATTR_NAME_SIZE"));
        }
    }
    // With no buffer to answer from, the command is refused, and the structure holds the error
    // fields instead of versions.
    rig.disk->readBuffers.clear();
    const CompositePtr node = parent();
    ReadDeviceDiagnosticInfo::GetEnclosureSubcomponentVersions(rig.device, node);
    ASSERT_EQ(1u, children(node).size());
    EXPECT_EQ(ScsiErrorFields, errorsOf(children(node)[0]));
}

// An enclosure services configuration page: the first enclosure
// descriptor (36 bytes, its revision at page bytes 44..47) and one type
// descriptor header per position giving its element count.
Bytes configurationPage(const std::string& revision, const std::vector<uint8_t>& counts)
{
    Bytes page(48, 0);
    page[0] = 0x01;
    // The enclosure descriptor starts at byte 8, so byte 11 is its length field. Thirty-six bytes
    // after it end at byte 47, which puts the first type descriptor header at byte 48.
    page[11] = 36;
    for (std::size_t i = 0; i < 4 && i < revision.size(); ++i)
        page[44 + i] = static_cast<uint8_t>(revision[i]);
    // All 22 positions get a header, with a count of 0 where the caller gave none, because a
    // version is identified by the position of its type.
    for (std::size_t t = 0; t < 22; ++t) {
        const Bytes header{0x00, t < counts.size() ? counts[t] : uint8_t(0), 0x00, 0x00};
        page.insert(page.end(), header.begin(), header.end());
    }
    page[2] = static_cast<uint8_t>((page.size() - 4) >> 8);
    page[3] = static_cast<uint8_t>(page.size() - 4);
    return page;
}

// The overall text precedes the element texts in the page. The number of elements here is
// independent of the count in the configuration page, and a test may make the two disagree on
// purpose.
struct TypeDescriptors {
    std::string overall;              // the overall descriptor's text
    std::vector<std::string> elements; // one text per element, all of one length
};

// Each descriptor is a 4-byte header with the text length in its last byte, followed by the text.
// An empty text still takes 4 bytes, which the walk over the page has to step over.
Bytes descriptorText(const std::string& text)
{
    Bytes d{0x00, 0x00, 0x00, static_cast<uint8_t>(text.size())};
    d.insert(d.end(), text.begin(), text.end());
    return d;
}

// A pageLength of 0 means the true length, so a stated length of 0 cannot be requested.
Bytes elementPage(const std::vector<TypeDescriptors>& types, std::size_t pageLength = 0)
{
    Bytes page{0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    for (const TypeDescriptors& type : types) {
        const Bytes overall = descriptorText(type.overall);
        page.insert(page.end(), overall.begin(), overall.end());
        for (const std::string& element : type.elements) {
            const Bytes e = descriptorText(element);
            page.insert(page.end(), e.begin(), e.end());
        }
    }
    const std::size_t length = pageLength != 0 ? pageLength : page.size() - 4;
    page[2] = static_cast<uint8_t>(length >> 8);
    page[3] = static_cast<uint8_t>(length);
    return page;
}

TEST_F(ScsiPageDecoders, TheEnclosureServicesPagesGiveVersionsByTypePosition)
{
    // Positions 0 to 5 and 12: drive bays (no version place), connectors,
    // the enclosure, the power supplies (one overall version), two fan
    // modules (a version per element), and the port B link module.
    std::vector<TypeDescriptors> types(22);
    // These elements carry digits, yet position 0 must produce no member.
    types[0] = {"", {"0999", "0999"}};
    // The overall text wins when it holds a version, so the element texts 0160 and 0170 are not
    // shown. Only the leading digits are kept and "PSU" is dropped.
    types[3] = {"0150 PSU", {"0160", "0170"}};
    types[4] = {"", {"0101", "0102"}};
    // Text without digits gives no version, so position 5 is absent from the expected members.
    types[5] = {"", {"ABCD"}};
    types[12] = {"0102", {"0103"}};
    std::vector<uint8_t> counts(22, 0);
    // The counts must match the element lists above. They tell the decoder how many descriptors to
    // step over, and a wrong count would shift every later position.
    counts[0] = 2, counts[3] = 2, counts[4] = 2, counts[5] = 1, counts[12] = 1;
    // The single version at position 12 is expected under both link module names, port A and port
    // B.
    const Members both{{"SEP", "(1) 1.20"},
                       {"PowerSupply", "(1) 0150"},
                       {"FanModule1", "(1) 0101, (2) 0102"},
                       {"PortAEnclosureLinkModule", "(1) 0102"},
                       {"PortBEnclosureLinkModule", "(1) 0102"}};

    // Fields past the 1032 bytes are skipped: 255 elements of 252 bytes of
    // text run far past the page.
    std::vector<TypeDescriptors> oversized(22);
    // Each element takes 256 bytes. The first starts at byte 24 and the fourth at 792, so the
    // fourth still has its leading version inside the 1032 bytes, while a fifth would start at
    // 1048.
    oversized[3] = {"", std::vector<std::string>(4, std::string(252, '7'))};
    std::vector<uint8_t> many(22, 0);
    many[3] = 255;
    // The stated length of 1028 plus the 4 header bytes it leaves out makes exactly the 1032 bytes
    // the command asks for.
    Bytes oversizedPage = elementPage(oversized, 1028);
    const Bytes whole = elementPage(types);
    oversizedPage.resize(1040, '8');

    // A revision without digits still yields a SEP member with an empty version, unlike the
    // manufacturing buffer, where such an entry is skipped. In the cut page the 40 bytes end right
    // after the header of position 3's overall text, so the text is missing and only the SEP
    // member remains.
    const struct {
        const char* name;
        Bytes configuration;
        Bytes elements;
        Members members;
    } cases[] = {
        {"overall and per-element versions, the link module copied", configurationPage("1.20", counts),
         elementPage(types), both},
        {"a revision without digits", configurationPage("ABCD", {}), elementPage(std::vector<TypeDescriptors>(22)),
         {{"SEP", "(1) "}}},
        {"fields past the page", configurationPage("0001", many), oversizedPage,
         {{"SEP", "(1) 0001"}, {"PowerSupply", "(1) 7777, (2) 7777, (3) 7777, (4) 7777"}}},
        {"a cut element page", configurationPage("0001", counts),
         Bytes(whole.begin(), whole.begin() + 40),
         {{"SEP", "(1) 0001"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rig.disk->diagnosticPages[0x01] = c.configuration;
        rig.disk->diagnosticPages[0x07] = c.elements;
        // The log is emptied for each case so that the count of two below covers this run alone.
        rig.disk->clearExchanges();
        const CompositePtr node = parent();
        ReadDeviceDiagnosticInfo::GetEnclosureSubcomponentVersions2(rig.device, node);
        const std::vector<Sim::ScsiExchange> sent = rig.disk->exchanges();
        ASSERT_EQ(2u, sent.size());
        // RECEIVE DIAGNOSTIC RESULTS with the page code bit set asks for page 01h and then page
        // 07h, each with a length of 0408h, or 1032 bytes. The configuration comes first because
        // its element counts are needed to walk the second page.
        EXPECT_EQ((Bytes{0x1C, 0x01, 0x01, 0x04, 0x08, 0x00}), sent[0].cdb);
        EXPECT_EQ((Bytes{0x1C, 0x01, 0x07, 0x04, 0x08, 0x00}), sent[1].cdb);
        ASSERT_EQ(1u, children(node).size());
        EXPECT_EQ("SUBCOMPONENT_VERSIONS", text(children(node)[0], "ATTR_NAME_NAME"));
        EXPECT_EQ(c.members, membersOf(children(node)[0]));
    }
}

TEST_F(ScsiPageDecoders, AFailingEnclosureServicesPageLeavesItsErrorStructure)
{
    // The element descriptor page refused: the SEP member stays, the error
    // structure stands beside it.
    rig.disk->diagnosticPages[0x01] = configurationPage("0210", {});
    // Only the element page is removed, so the first command succeeds and the second is refused.
    rig.disk->diagnosticPages.erase(0x07);
    CompositePtr node = parent();
    ReadDeviceDiagnosticInfo::GetEnclosureSubcomponentVersions2(rig.device, node);
    ASSERT_EQ(2u, children(node).size());
    EXPECT_EQ((Members{{"SEP", "(1) 0210"}}), membersOf(children(node)[0]));
    // The error structure has the same name as the one holding the SEP member, so the two can be
    // told apart only by their position and content.
    EXPECT_EQ("SUBCOMPONENT_VERSIONS", text(children(node)[1], "ATTR_NAME_NAME"));
    EXPECT_EQ(ScsiErrorFields, errorsOf(children(node)[1]));

    // The configuration page refused: one error structure, and the element
    // page is never asked for.
    rig.disk->diagnosticPages.clear();
    // Without this the exchanges of the first half would be counted too, and the check for a
    // single command would fail.
    rig.disk->clearExchanges();
    node = parent();
    ReadDeviceDiagnosticInfo::GetEnclosureSubcomponentVersions2(rig.device, node);
    EXPECT_EQ(1u, rig.disk->exchanges().size());
    ASSERT_EQ(1u, children(node).size());
    EXPECT_EQ(ScsiErrorFields, errorsOf(children(node)[0]));
}

} // namespace
