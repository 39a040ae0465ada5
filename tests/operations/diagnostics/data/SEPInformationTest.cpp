// An enclosure processor's manufacturing information on a simulated
// enclosure processor behind a simulated controller: the tagged items of
// its NVRAM segments (offset items, trimmed and kept texts, board
// sub-records, the log record, items cut by the end of the segment), the
// expander ASIC revision, the filter's product groups, and the read
// performed by name.
#include "core/devicemodel/Device.h"
#include "core/filters/Filter.h"
#include "core/devicemodel/OperationRegistry.h"
#include "operations/diagnostics/module/DiagnosticModule.h"
#include "operations/diagnostics/data/ReadSEPInfo.h"
#include "tests/support/rigs/ControllerProfile.h"
#include "simulator/drives/SimDisk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Figures = std::map<std::string, std::string>;
using Operations::ReadSEPInfo;

// The product texts are blank-padded to 16 characters. The padding is part of the match: the
// filter test expects "VX-E2300" without its blanks to be turned away.
constexpr const char* NvramProduct = "VX-E2300        ";
constexpr const char* RevisionProduct = "VX-EXP6         ";

// The entries fill the members of SegmentNames in declaration order, so a swapped pair would
// silently send one item's text to the other's name. The short keys let the expected maps below be
// written without the long attribute names.
const ReadSEPInfo::SegmentNames Names = {"BOARD", "SERIAL", "PART", "SPARE", "SKU",
                                         "SERVICE", "POST", "RUNTIME", "CODE", "DESCRIPTION"};

// A 256-byte segment holding `items` from its start, zeros after.
Bytes segment(const Bytes& items, std::size_t at = 0, const Bytes& later = {})
{
    // `later` is placed at the absolute offset `at`, not behind `items`, so at + later.size() must
    // not exceed 256. With the defaults it is empty and the second copy does nothing.
    Bytes bytes(256, 0);
    std::copy(items.begin(), items.end(), bytes.begin());
    std::copy(later.begin(), later.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    return bytes;
}

// A large item: its tag, its 16-bit little-endian length, its data.
Bytes large(uint8_t tag, const std::string& data)
{
    // Three header bytes come before the data: large(0x8E, "SN") gives 8E 02 00 53 4E. The length
    // counts the data alone, which the cut-item cases below rely on when they place items by hand.
    Bytes item(3 + data.size(), 0);
    item[0] = tag;
    item[1] = static_cast<uint8_t>(data.size());
    item[2] = static_cast<uint8_t>(data.size() >> 8);
    std::copy(data.begin(), data.end(), item.begin() + 3);
    return item;
}

// Joins items so that a segment reads as a sum in the cases. The left side is taken by value, so
// the operands themselves stay unchanged.
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A small item has no length bytes. In the tags used here the low three bits match the data that
// follows: 0x0A and 0x22 carry two bytes, 0x24 four, and 0x78 none.
const Bytes End = {0x78};

// Every attribute the device carries of `names`.
Figures figuresOf(const Core::Device& device)
{
    // Names the device lacks are left out rather than stored as empty text. Comparing the whole
    // map therefore also proves that none of the other ten names was set.
    Figures found;
    for (const char* name : {Names.boardSerialNumber, Names.serialNumber, Names.partNumber, Names.sparePartNumber,
                             Names.systemSku, Names.logServiceInformation, Names.logPostInformation,
                             Names.logRuntimeInformation, Names.logDiagnosticFailureCode,
                             Names.logDiagnosticFailureDescription})
        if (device.hasAttribute(name))
            found[name] = device.getValueFor(name);
    return found;
}

// A device to decode onto.
struct Decoded {
    // What ReadNVRAMSegment returned: the value of an offset item if one was decoded, otherwise
    // the segment's length, 256 in these cases.
    std::size_t offset;
    Figures figures;
};

Decoded decode(const Bytes& bytes, std::size_t start = 0)
{
    // A new device for every decode, so that no attribute of an earlier case can pass for a
    // decoded one.
    const SchemaTest::DevicePtr device = SchemaTest::newRoot();
    const std::size_t offset = ReadSEPInfo::ReadNVRAMSegment(bytes.data(), bytes.size(), start, *device, Names);
    return {offset, figuresOf(*device)};
}

// Lays out the log record's data: service at 0, post at 1, runtime at 2 to 5, the code at 6 to 11
// and the description from 12. These places hold only for a six-byte `code`, which every caller
// passes. No zero byte is added after the description; a case that wants one puts it into the
// text.
std::string logRecord(uint8_t service, uint8_t post, uint32_t runtime, const Bytes& code, const std::string& description)
{
    std::string data;
    data += static_cast<char>(service);
    data += static_cast<char>(post);
    // Low byte first: 0x01020A0B is stored as 0B 0A 02 01, and the decoder is expected to print it
    // back as "01020A0B".
    for (int i = 0; i < 4; ++i)
        data += static_cast<char>(runtime >> (8 * i));
    data.append(code.begin(), code.end());
    data += description;
    return data;
}

// A segment and what decoding it from its start gives.
struct DecodeCase {
    const char* what;
    Bytes bytes;
    Decoded expected;
};

// Decodes each case from offset 0 and compares the returned offset and the full set of figures.
// Both checks are non-fatal, so one failing case does not hide those after it.
void expectDecodes(const std::vector<DecodeCase>& cases)
{
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Decoded decoded = decode(c.bytes);
        EXPECT_EQ(c.expected.offset, decoded.offset);
        EXPECT_EQ(c.expected.figures, decoded.figures);
    }
}

// Covers items that lie wholly inside the segment. Items that touch or cross its end have their
// own test below.
TEST(SEPNvramSegment, ItemsDecodedOntoTheDevice)
{
    // Five characters more than the description's limit of 20, and with no zero byte to end it
    // sooner.
    const std::string twentyFive(25, 'd');
    // Texts with zero bytes inside are built with an explicit length, since a plain literal would
    // stop at the first zero. The 15 in the board case counts 14 bytes of sub-records plus the
    // literal's closing zero, and its pieces are split so that "\x00" does not swallow the B of
    // "B1" as another hex digit. The 32-bit offset bytes 40 00 01 00 give 0x10040: the returned
    // offset is not limited to the 256 bytes of the segment.
    expectDecodes({
        {"all zeros", segment({}), {256, {}}},
        {"texts trimmed or kept",
         segment(large(0x8E, "  AB12  ") + large(0x8F, "  AB12  ") + large(0x90, "\tSKU-1 ") + large(0x91, " SP-9") + End),
         {256, {{"SERIAL", "  AB12  "}, {"PART", "AB12"}, {"SKU", "SKU-1"}, {"SPARE", "SP-9"}}}},
        {"a text ends at its first zero; an empty one sets nothing",
         segment(large(0x8E, std::string("SN\0XY", 5)) + large(0x8F, std::string("\0AB", 3)) + End),
         {256, {{"SERIAL", "SN"}}}},
        {"unknown large and small items skipped",
         segment(large(0x82, "skip me") + Bytes{0x0A, 1, 2} + large(0x8E, "S1") + End), {256, {{"SERIAL", "S1"}}}},
        {"board sub-records: both 3Dh and 7Dh match, the later wins",
         segment(large(0x8D, std::string("\x3D\x02\x00" "B1" "\x10\x01\x00" "x" "\x7D\x02\x00" "B2", 15)) + End),
         {256, {{"BOARD", "B2"}}}},
        {"the log record",
         segment(large(0x84, logRecord(0x0A, 0xB1, 0x01020A0B, {0xDE, 0xAD, 0x00, 0x01, 0xBE, 0xEF},
                                       std::string("Fan failure\0", 12))) + End),
         {256,
          {{"SERVICE", "0A"}, {"POST", "B1"}, {"RUNTIME", "01020A0B"}, {"CODE", "DEAD0001BEEF"}, {"DESCRIPTION", "Fan failure"}}}},
        {"a description without a zero byte is cut at 20 characters",
         segment(large(0x84, logRecord(0, 0, 0, Bytes(6, 0), twentyFive)) + End),
         {256,
          {{"SERVICE", "00"}, {"POST", "00"}, {"RUNTIME", "00000000"}, {"CODE", "000000000000"},
           {"DESCRIPTION", std::string(20, 'd')}}}},
        {"a 16-bit offset item", segment(Bytes{0x22, 0x40, 0x00} + End), {0x40, {}}},
        {"a 32-bit offset item", segment(Bytes{0x24, 0x40, 0x00, 0x01, 0x00} + End), {0x10040, {}}},
        {"the end tag stops the decoding", segment(End + large(0x8E, "after")), {256, {}}},
    });
}

// No byte past the segment is read: an item whose length, or a log
// record whose fixed fields, run past its end sets nothing.
TEST(SEPNvramSegment, ItemsCutByTheEndOfTheSegmentSetNothing)
{
    // The case that still fits: the five-byte item stands at 251 to 255 and ends exactly with the
    // segment. It guards against a bounds check that is one byte too strict.
    Bytes serialAtTheEnd(256, 0);
    const Bytes serial = large(0x8E, "SN");
    std::copy(serial.begin(), serial.end(), serialAtTheEnd.end() - 5);
    Bytes cutLog = segment({});
    // The data starts at 249, so seven bytes are left for the twelve of the fixed fields.
    cutLog[246] = 0x84; // a log record of length 2 whose fixed fields run past byte 255
    cutLog[247] = 2;
    Bytes cutLength = segment({});
    // The bytes 2C 01 make 0x012C, which is 300. The data starts at 253, so the item would end at
    // 553; the 'S' there must not show up as a shortened serial number.
    cutLength[250] = 0x8E; // a length of 300 in a 256-byte segment
    cutLength[251] = 0x2C;
    cutLength[252] = 0x01;
    cutLength[253] = 'S';
    Bytes cutDescription = segment({});
    // The fixed fields alone, twelve bytes. With the tag at 232 and the length at 233 and 234,
    // they fill 235 to 246 and lie wholly inside the segment.
    const std::string record = logRecord(1, 2, 3, Bytes(6, 4), "");
    cutDescription[232] = 0x84;
    cutDescription[233] = static_cast<uint8_t>(record.size());
    std::copy(record.begin(), record.end(), cutDescription.begin() + 235);
    // The description meets neither a zero byte nor its limit of 20 characters before the segment
    // ends. The case expects the whole record to be dropped, including the service, post, runtime
    // and code values that could have been read.
    std::fill(cutDescription.begin() + 247, cutDescription.end(), 'z'); // 9 characters, then the end
    Bytes cutOffset = segment({});
    cutOffset[253] = 0x24; // a 32-bit offset item with three bytes left
    // In the last case the tag is at 254 and the low length byte at 255, so the high length byte
    // would already be byte 256. The returned offset stays 256 throughout, also for the cut offset
    // item, whose value is not used.
    expectDecodes({
        {"a text item up to the last byte", serialAtTheEnd, {256, {{"SERIAL", "SN"}}}},
        {"a log record's fixed fields", cutLog, {256, {}}},
        {"an item length past the end", cutLength, {256, {}}},
        {"a description that reaches the end", cutDescription, {256, {}}},
        {"an offset item", cutOffset, {256, {}}},
        {"a large item's length itself", segment({}, 254, {0x8E, 0x01}), {256, {}}},
    });
}

// The description is not bounded by the item: it runs on to its first
// zero byte, here in the next item.
TEST(SEPNvramSegment, TheDescriptionRunsPastItsItemToItsFirstZeroByte)
{
    // After "ab" come the next item's tag 8E and length bytes 01 00; the high length byte is the
    // zero that ends the text, which makes it four characters. The decoder still goes on from the
    // log item's own end, so the serial number is found as well.
    const Decoded decoded = decode(segment(large(0x84, logRecord(0, 0, 0, Bytes(6, 0), "ab")) + large(0x8E, "S")));
    EXPECT_EQ(std::string("ab\x8E\x01", 4), decoded.figures.at("DESCRIPTION"));
    EXPECT_EQ("S", decoded.figures.at("SERIAL"));
}

// An enclosure processor below a simulated controller, answering READ
// BUFFER from its buffers by id.
struct SepRig {
    // `disk` gets its value from its member initializer before this body runs, so it can be
    // attached here. A null `product` leaves the product attribute unset, which the filter test
    // needs.
    explicit SepRig(Sim::Kernel& kernel, const char* product) : tree(kernel)
    {
        // This address and the "CISS:2000004000000000" text given to the processor below spell the
        // same eight bytes. They must be changed together, or the processor's commands no longer
        // go to this disk.
        tree.rig.model->attachLun(Sim::Address8{0x20, 0, 0, 0x40, 0, 0, 0, 0}, disk);
        sep = SchemaTest::attach(tree.controller->getDevicePtr(),
                                 SchemaTest::make<Schema::SEP>(TransportTest::handleWith(
                                     {{3, "/sys/c0"}, {4, "/dev/cciss/c0d0"}, {20, "0"}, {21, "CISS:2000004000000000"}})));
        if (product)
            sep->Receive(Core::Attribute("ATTR_NAME_PRODUCT_ID", product));
    }
    // The READ BUFFER commands the processor was sent.
    std::vector<Bytes> readBuffers() const
    {
        // Keeps the order of sending and drops other commands, so tests can compare the list as a
        // whole.
        std::vector<Bytes> sent;
        for (const auto& exchange : disk->exchanges())
            if (exchange.cdb[0] == 0x3C)
                sent.push_back(exchange.cdb);
        return sent;
    }
    // Calls visit directly, without the filter. That lets a test run the read on a product it is
    // not offered for.
    Core::OperationReturn read() { return ReadSEPInfo().visit(*sep); }

    InfoTest::ControllerTree tree;
    std::shared_ptr<Sim::SimDisk> disk = std::make_shared<Sim::SimDisk>();
    Common::shared_ptr<Schema::SEP> sep;
};

// The descriptor is at byte 12 and the revision at 20 to 23. The 24 bytes match the length the
// read asks for, 0x18.
Bytes asicRevision(uint8_t descriptor, uint32_t revision)
{
    Bytes reply(24, 0);
    reply[12] = descriptor;
    // High byte first, unlike the NVRAM items: revision 2 is stored as 00 00 00 02.
    for (int i = 0; i < 4; ++i)
        reply[20 + i] = static_cast<uint8_t>(revision >> (8 * (3 - i)));
    return reply;
}

class SEPInformation : public ::testing::Test {
protected:
    Sim::Environment sim;
};

TEST_F(SEPInformation, BothSegmentsAreReadAndSetOnTheEnclosureProcessor)
{
    SepRig rig(sim.kernel(), NvramProduct);
    // The offset item at the start points to 0x40, where the serial number stands; the end tag
    // right after it stops the first decoding. The serial number is thus found only if decoding
    // starts again at the returned offset.
    rig.disk->readBuffers[0x20] = segment(Bytes{0x22, 0x40, 0x00} + End, 0x40, large(0x8E, "IO-SN") + End);
    rig.disk->readBuffers[0x01] =
        segment(large(0x8F, " BP-PART ") + large(0x84, logRecord(1, 2, 3, Bytes(6, 0xAB), std::string("ok\0", 3))) + End);
    // The segment has no part number item, so a value set earlier must survive the read.
    rig.sep->Receive(Core::Attribute("ATTR_NAME_IO_MODULE_PART_NUMBER", "kept"));
    const Core::OperationReturn result = rig.read();
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ("IO-SN", rig.sep->getValueFor("ATTR_NAME_IO_MODULE_SERIAL_NUMBER"));
    EXPECT_EQ("kept", rig.sep->getValueFor("ATTR_NAME_IO_MODULE_PART_NUMBER"));
    EXPECT_EQ("BP-PART", rig.sep->getValueFor("ATTR_NAME_BACKPLANE_1_PART_NUMBER"));
    EXPECT_EQ("00000003", rig.sep->getValueFor("ATTR_NAME_BACKPLANE_1_LOG_RUNTIME_INFORMATION"));
    EXPECT_EQ("ABABABABABAB", rig.sep->getValueFor("ATTR_NAME_BACKPLANE_1_LOG_DIAGNOSTIC_FAILURE_CODE"));
    EXPECT_EQ("ok", rig.sep->getValueFor("ATTR_NAME_BACKPLANE_1_LOG_DIAGNOSTIC_FAILURE_DESCRIPTION"));
    // Buffer 0x20 is asked for before 0x01, each once and for 256 bytes (00 01 00 in bytes 6 to
    // 8). Following the offset to 0x40 therefore costs no further command, as it lies within the
    // bytes already read.
    EXPECT_EQ((std::vector<Bytes>{{0x3C, 0x01, 0x20, 0, 0, 0, 0, 0x01, 0x00, 0},
                                  {0x3C, 0x01, 0x01, 0, 0, 0, 0, 0x01, 0x00, 0}}),
              rig.readBuffers());
}

// A refused segment sets nothing and is no failure; the other is still read.
TEST_F(SEPInformation, ARefusedSegmentLeavesTheOtherRead)
{
    // No buffer is registered for id 0x20, which makes the simulated processor refuse that
    // command.
    SepRig rig(sim.kernel(), NvramProduct);
    rig.disk->readBuffers[0x01] = segment(large(0x8E, "BP-SN") + End);
    const Core::OperationReturn result = rig.read();
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_FALSE(rig.sep->hasAttribute("ATTR_NAME_IO_MODULE_SERIAL_NUMBER"));
    EXPECT_EQ("BP-SN", rig.sep->getValueFor("ATTR_NAME_BACKPLANE_1_SERIAL_NUMBER"));
    EXPECT_EQ(2u, rig.readBuffers().size());
}

TEST_F(SEPInformation, TheExpanderCardsAsicRevision)
{
    struct Case {
        const char* what;
        Bytes reply; // empty: refused
        const char* status;
        const char* revision; // null: none set
        const char* reason;   // "ATTR_NAME_OPERATION_FAILURE_REASON"; null: none
    };
    // The letter counts up from A by the revision's low byte: 0 gives A, 2 gives C, and 0x0101
    // gives B from its low byte 1. Unlike an NVRAM segment, a refused read here is a failure, and
    // it carries the sense data instead of a status text.
    const Case cases[] = {
        {"revision 0", asicRevision(0x11, 0), "ATTR_VALUE_STATUS_SUCCESS", "Rev A", nullptr},
        {"revision 2", asicRevision(0x11, 2), "ATTR_VALUE_STATUS_SUCCESS", "Rev C", nullptr},
        {"only the low byte counts", asicRevision(0x11, 0x0101), "ATTR_VALUE_STATUS_SUCCESS", "Rev B", nullptr},
        {"another descriptor", asicRevision(0x12, 2), "ATTR_VALUE_STATUS_FAILURE", nullptr,
         "ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_DESCRIPTOR_ID"},
        {"refused", {}, nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own simulator, so the recorded commands compared at the end belong to
        // this case alone.
        Sim::Environment local;
        SepRig rig(local.kernel(), RevisionProduct);
        if (!c.reply.empty())
            rig.disk->readBuffers[0xD0] = c.reply;
        const Core::OperationReturn result = rig.read();
        if (c.status) {
            EXPECT_EQ(c.status, result.getValueFor("ATTR_NAME_STATUS"));
        } else {
            EXPECT_FALSE(result);
            // Sense key 5 is SCSI's ILLEGAL REQUEST, the answer for a buffer the processor does
            // not have.
            EXPECT_EQ("5", result.getValueFor("ATTR_NAME_SCSI_SENSE_KEY"));
        }
        EXPECT_EQ(c.revision != nullptr, rig.sep->hasAttribute("ATTR_NAME_ASIC_REVISION"));
        if (c.revision) {
            EXPECT_EQ(c.revision, rig.sep->getValueFor("ATTR_NAME_ASIC_REVISION"));
        }
        EXPECT_EQ(c.reason ? c.reason : "", result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON"));
        EXPECT_EQ((std::vector<Bytes>{{0x3C, 0x01, 0xD0, 0, 0, 0, 0, 0, 0x18, 0}}), rig.readBuffers());
    }
}

TEST_F(SEPInformation, OfferedForTheKnownProductsOnly)
{
    struct Case {
        const char* product; // null: none
        const char* reason;
    };
    // An empty reason means the operation is offered.
    const Case cases[] = {
        {NvramProduct, ""},
        {RevisionProduct, ""},
        {"VX-BP24 SFF     ", ""},
        {"VX-E1200        ", "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE"},
        {"VX-E2300", "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE"},
        {nullptr, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product ? c.product : "no product");
        Sim::Environment local;
        SepRig rig(local.kernel(), c.product);
        const Core::FilterReturn verdict = ReadSEPInfo().pFilter()->applyImpl(rig.sep->getDevicePtr());
        EXPECT_EQ(c.reason, verdict ? std::string() : verdict.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
        // Run anyway on a product it does not know, the read reports success and sends no READ
        // BUFFER.
        if (*c.reason != '\0') {
            EXPECT_TRUE(static_cast<bool>(rig.read()));
            EXPECT_TRUE(rig.readBuffers().empty());
        }
    }
}

TEST_F(SEPInformation, PerformedByNameOnceEnabled)
{
    // The list is static and shared by all SEP devices of the test program. It is held by
    // reference for the restore at the end, while `saved` is a copy taken before the module adds
    // to it.
    Core::OperationList& seps = DeviceOperationRegistry<Schema::SEP>::sm_operations;
    const Core::OperationList saved = seps;
    Interface::DiagnosticMod::InitializeModule();
    Core::Device::RegisterOperation("ATTR_VALUE_TYPE_SEP", "OPERATION_READ_SEP_INFO");

    SepRig rig(sim.kernel(), RevisionProduct);
    rig.disk->readBuffers[0xD0] = asicRevision(0x11, 1);
    // The processor's operations are worked out here, so the product attribute set by the rig and
    // the registration above must both come first.
    rig.sep->RefreshOperations();
    ASSERT_TRUE(rig.sep->hasOperation("OPERATION_READ_SEP_INFO"));
    const auto read = rig.sep->getOperation("OPERATION_READ_SEP_INFO");
    EXPECT_EQ(Core::DeviceOperation::OPERATION_TYPE_WRITE, read->eType());
    EXPECT_TRUE(static_cast<bool>(rig.sep->perform(read)));
    EXPECT_EQ("Rev B", rig.sep->getValueFor("ATTR_NAME_ASIC_REVISION"));

    seps = saved;
}

} // namespace
