/*
 * Exercises the readers for log pages, their parameters and defect list headers against hand-built
 * bytes, mostly by cutting the same answer at different lengths. logPage() assembles a page with a
 * matching page length, walked() collects what the parameter walk hands to its callback, and the
 * tests then change length bytes or the delivered count. Two limits apply together throughout the
 * log page tests: the length the page states and the number of bytes that arrived. Whatever lies
 * past the nearer one must read as absent or 0.
 */
#include "common/records/DefectListHeaderLayouts.h"
#include "common/records/LogPageLayouts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace {

namespace LogPage = StructureLayouts::LogPageLayout;
namespace Defects = StructureLayouts::DefectListLayout;
using StructureLayouts::LogParameterLayout::Parameter;

// The value's size goes into a one-byte length field, so a value may hold at most 255 bytes; a
// longer one would give a length that disagrees with the bytes.
struct ParameterBytes {
    uint16_t code;
    std::vector<uint8_t> value;
};

// A log page whose page length covers exactly its parameters.
std::vector<uint8_t> logPage(uint8_t code, const std::vector<ParameterBytes>& parameters)
{
    // The page length is filled in last, once the parameters are in place and the size is known.
    std::vector<uint8_t> page = {code, 0, 0, 0};
    for (const ParameterBytes& parameter : parameters) {
        page.push_back(static_cast<uint8_t>(parameter.code >> 8));
        page.push_back(static_cast<uint8_t>(parameter.code));
        page.push_back(0x02);
        page.push_back(static_cast<uint8_t>(parameter.value.size()));
        page.insert(page.end(), parameter.value.begin(), parameter.value.end());
    }
    // The length is big-endian and leaves out the 4-byte page header: ErrorPage has 31 bytes, so
    // it states 27.
    page[2] = static_cast<uint8_t>((page.size() - 4) >> 8);
    page[3] = static_cast<uint8_t>(page.size() - 4);
    return page;
}

// Each parameter the walk hands on: its code and value.
using Walked = std::vector<std::pair<uint16_t, uint64_t>>;

// Copies out code and value during the walk, so the result can be compared as a plain list. The
// callback returns true to keep the walk going to its end.
Walked walked(const std::vector<uint8_t>& page, std::size_t delivered)
{
    Walked found;
    LogPage::walkParameters(page.data(), delivered, [&](const Parameter& parameter) {
        found.emplace_back(parameter.code, parameter.value());
        return true;
    });
    return found;
}

// Parameters 0000h (2 bytes), 0006h (3 bytes) and 0007h (10 bytes), ending
// at bytes 10, 17 and 31.
const std::vector<uint8_t> ErrorPage =
    logPage(0x03, {{0x0000, {0x01, 0x02}}, {0x0006, {0x01, 0x00, 0x00}},
                   {0x0007, {0xAA, 0xBB, 1, 2, 3, 4, 5, 6, 7, 8}}});

TEST(LogParameterWalker, TakesOnlyParametersWholeWithinThePageAndTheBytes)
{
    // The third value is 10 bytes long but value() returns 64 bits: the last eight bytes count,
    // and the leading AAh BBh drop out.
    const Walked all = {
        {0x0000, 0x0102}, {0x0006, 0x010000}, {0x0007, 0x0102030405060708}};
    // Cut at every byte: a parameter counts once its last byte arrived.
    for (std::size_t delivered = 0; delivered <= ErrorPage.size(); ++delivered) {
        SCOPED_TRACE(delivered);
        // The thresholds are the parameters' end offsets. With 16 bytes the second parameter lacks
        // its last byte, so only one counts; with 17 there are two.
        const std::size_t whole = delivered >= 31 ? 3 : delivered >= 17 ? 2 : delivered >= 10 ? 1 : 0;
        EXPECT_EQ(Walked(all.begin(), all.begin() + whole), walked(ErrorPage, delivered));
    }

    struct Case {
        const char* what;
        uint8_t pageLengthLow;
        std::size_t lengthByte; // the parameter length byte to change, 0 for none
        uint8_t length;
        std::size_t found;
    } const cases[] = {
        {"a page length that ends inside the second parameter", 6 + 5, 0, 0, 1},
        {"a page length that ends between parameters", 13, 0, 0, 2},
        {"a page length beyond the bytes", 0xFF, 0, 0, 3},
        {"no page length", 0, 0, 0, 0},
        {"a parameter length beyond the page", 27, 10 + 3, 200, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> page = ErrorPage;
        page[3] = c.pageLengthLow;
        if (c.lengthByte != 0)
            page[c.lengthByte] = c.length;
        EXPECT_EQ(c.found, walked(page, page.size()).size());
    }

    // The walk stops when told to; a code found is its first whole one.
    std::size_t visited = 0;
    // The callback returns true on the first call and false on the second, so the third parameter
    // must not be visited.
    LogPage::walkParameters(ErrorPage.data(), ErrorPage.size(), [&](const Parameter&) { return ++visited < 2; });
    EXPECT_EQ(2u, visited);
    Parameter parameter;
    ASSERT_TRUE(LogPage::findParameter(ErrorPage.data(), ErrorPage.size(), 0x0006, parameter));
    // The offset counts from the start of the page to the parameter's own header; the value
    // follows that 4-byte header, at 10 + 4 = 14.
    EXPECT_EQ(10u, parameter.offset);
    EXPECT_EQ(14u, parameter.valueOffset());
    EXPECT_EQ(3u, parameter.length);
    EXPECT_FALSE(LogPage::findParameter(ErrorPage.data(), ErrorPage.size(), 0x0009, parameter));
    // One byte short of the parameter's end at 17: a parameter that is cut counts as not found.
    EXPECT_FALSE(LogPage::findParameter(ErrorPage.data(), 16, 0x0006, parameter));
    // A null page finds nothing even when the size claims 64 bytes.
    EXPECT_FALSE(LogPage::findParameter(nullptr, 64, 0x0000, parameter));
}

TEST(LogParameterReaders, MembersWithinTheParameterOnly)
{
    namespace Exception = StructureLayouts::InformationalExceptionsParameterLayout;
    namespace Reading = StructureLayouts::TemperatureParameterLayout;
    // The page is 4 + 4 + 3 = 11 bytes: the sense pair is at bytes 8 and 9, the temperature at
    // byte 10.
    const std::vector<uint8_t> exceptions = logPage(0x2F, {{0x0000, {0x5D, 0x10, 40}}});
    struct Case {
        std::size_t delivered;
        bool found, hasSense, hasTemperature;
    } const cases[] = {{11, true, true, true}, {10, false, false, false}, {4, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delivered);
        const Exception::InformationalException read = Exception::read(exceptions.data(), c.delivered);
        EXPECT_EQ(c.found, read.found);
        EXPECT_EQ(c.hasSense, read.hasSense);
        EXPECT_EQ(c.hasTemperature, read.hasTemperature);
        EXPECT_EQ(c.found ? 0x5D : 0, read.asc);
        // The record after the header, read from the bytes delivered.
        const Exception::InformationalException atPointer = Exception::readAtPointer(exceptions.data(), c.delivered);
        // The two readers differ at 10 bytes. read() wants the whole parameter and finds nothing,
        // while readAtPointer() judges each member by the bytes delivered and still returns the
        // sense pair, without the temperature.
        EXPECT_EQ(c.delivered > 9, atPointer.hasSense);
        EXPECT_EQ(c.delivered > 9 ? 0x10 : 0, atPointer.ascq);
        EXPECT_EQ(c.delivered > 10 ? 40 : 0, atPointer.temperature);
    }
    // A parameter one byte long holds no sense pair.
    const std::vector<uint8_t> short1 = logPage(0x2F, {{0x0000, {0x5D}}});
    EXPECT_TRUE(Exception::read(short1.data(), short1.size()).found);
    // Found and hasSense are separate answers: the parameter is there, but its second code is not,
    // so the pair is not reported.
    EXPECT_FALSE(Exception::read(short1.data(), short1.size()).hasSense);
    // An answer that starts with another parameter is not parameter 0.
    const std::vector<uint8_t> other = logPage(0x2F, {{0x0001, {0x5D, 0x73, 40}}});
    EXPECT_FALSE(Exception::readAtPointer(other.data(), other.size()).found);

    // The temperature is the second byte of the value. The first parameter gives 38; the second is
    // only one byte long, so it is found but yields no reading.
    const std::vector<uint8_t> temperatures = logPage(0x0D, {{0x0000, {0, 38}}, {0x0001, {0}}});
    uint8_t celsius = 0;
    Parameter parameter;
    ASSERT_TRUE(LogPage::findParameter(temperatures.data(), temperatures.size(), Reading::Current, parameter));
    EXPECT_TRUE(Reading::reading(parameter, celsius));
    EXPECT_EQ(38u, celsius);
    ASSERT_TRUE(LogPage::findParameter(temperatures.data(), temperatures.size(), Reading::Reference, parameter));
    EXPECT_FALSE(Reading::reading(parameter, celsius));
}

TEST(SupportedLogPagesReader, EntriesWithinThePageAndTheBytes)
{
    // The high bits of an entry are not the page code.
    const std::vector<uint8_t> list = {0x00, 0, 0, 5, 0x00, 0x02, 0x0D, 0xEF, 0x37};
    // The fourth entry, EFh, is expected as 2Fh: the low six bits are the page code.
    const uint8_t codes[] = {0x00, 0x02, 0x0D, 0x2F, 0x37};
    for (std::size_t delivered = 0; delivered <= list.size(); ++delivered) {
        SCOPED_TRACE(delivered);
        const LogPage::SupportedPages pages = LogPage::supportedPages(list.data(), delivered);
        EXPECT_EQ(delivered >= 4, pages.arrived);
        for (std::size_t i = 0; i < sizeof codes; ++i)
            EXPECT_EQ(delivered > 4 + i, pages.lists(codes[i])) << int(codes[i]);
        EXPECT_FALSE(pages.lists(0x03));
    }
    // The page length bounds the entries too.
    std::vector<uint8_t> shorter = list;
    // Leaves room for the entries 00h and 02h, although all nine bytes are delivered.
    shorter[3] = 2;
    const LogPage::SupportedPages pages = LogPage::supportedPages(shorter.data(), shorter.size());
    EXPECT_TRUE(pages.lists(0x02));
    EXPECT_FALSE(pages.lists(0x0D));
    // 40h has the same low six bits as the listed page 00h, so it would wrongly match if the code
    // asked for were masked as the entries are.
    EXPECT_FALSE(pages.lists(0x40));
}

TEST(DefectListHeaderReader, HeadersWholeAndFormatsWithAKnownSize)
{
    // The (12) header is 8 bytes with its list length in bytes 4 to 7; the (10) header is 4 bytes
    // with the length in bytes 2 and 3. The element count is that length divided by the format's
    // descriptor size: 00010000h / 8 = 8192 for physical sector, 64 / 4 = 16 for short block. A
    // format without a known size gives no count, even when the length is not zero.
    struct Case {
        const char* what;
        std::vector<uint8_t> header;
        Defects::Header form;
        bool counted;
        uint64_t elements;
    } const cases[] = {
        {"(12), physical sector format", {0, 0x0D, 0, 0, 0, 1, 0, 0}, Defects::Header::Twelve, true, 8192},
        {"(12), short block format", {0, 0x08, 0xFF, 0xFF, 0, 0, 0, 64}, Defects::Header::Twelve, true, 16},
        {"(12), vendor format", {0, 0x0E, 0, 0, 0, 0, 0, 64}, Defects::Header::Twelve, false, 0},
        {"(10), long block format", {0, 0x0B, 0, 24}, Defects::Header::Ten, true, 3},
        {"(10), bytes from index format", {0, 0x0C, 0x01, 0x00}, Defects::Header::Ten, true, 32},
        {"(10), format 1", {0, 0x09, 0, 24}, Defects::Header::Ten, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Defects::DefectListHeader whole = Defects::readHeader(c.header.data(), c.header.size(), c.form);
        EXPECT_TRUE(whole.arrived);
        // The format is the low three bits; the 08h bit set in every row must not leak into it.
        EXPECT_EQ(c.header[1] & 0x07, whole.format);
        EXPECT_EQ(c.counted, whole.counted);
        EXPECT_EQ(c.elements, whole.elements);
        // Cut anywhere inside, the header is not there.
        for (std::size_t delivered = 0; delivered < c.header.size(); ++delivered) {
            const Defects::DefectListHeader cut = Defects::readHeader(c.header.data(), delivered, c.form);
            EXPECT_FALSE(cut.arrived) << delivered;
            EXPECT_FALSE(cut.counted) << delivered;
        }
    }
}

TEST(PhyLogDescriptorReader, FieldsOfTheFirstDescriptorAndZeroPastTheBytes)
{
    namespace Port = StructureLayouts::ProtocolSpecificPortParameterLayout;
    namespace PhyLog = StructureLayouts::PhyLogDescriptorLayout;
    // One port record followed by one phy descriptor, zeroed, so that a field read from the wrong
    // place tends to show up as 0.
    std::vector<uint8_t> parameter(Port::RecordSize + PhyLog::RecordSize, 0);
    parameter[1] = 0x01;
    parameter[3] = static_cast<uint8_t>(parameter.size() - 4);
    parameter[4] = 0x06;
    parameter[6] = 3;
    parameter[7] = 1;
    const std::size_t d = Port::FirstPhyDescriptor;
    parameter[d + 1] = 2;
    parameter[d + 4] = 0x24; // an expander, attached after loss of dword synchronization
    parameter[d + 5] = 0x1B; // reason power on, 12 Gbps
    parameter[d + 6] = 0x08;
    parameter[d + 7] = 0x02;
    // Rising values give each address byte its own content, which exposes a shifted or swapped
    // address.
    for (std::size_t i = 0; i < 8; ++i) {
        parameter[d + 8 + i] = static_cast<uint8_t>(0x50 + i);
        parameter[d + 16 + i] = static_cast<uint8_t>(0x60 + i);
    }
    parameter[d + 24] = 7;
    // Each counter is four big-endian bytes with a 1 or 9 in a different place, so a wrong offset
    // or byte order changes the result: byte 38 is the third of its counter and gives 256, byte 41
    // the second of its own and gives 65536.
    parameter[d + 35] = 1;
    parameter[d + 38] = 1;
    parameter[d + 41] = 1;
    parameter[d + 47] = 9;

    const Common::ByteReader whole(parameter.data(), parameter.size());
    const Port::Port port = Port::read(whole);
    EXPECT_EQ(1u, port.relativeTargetPort);
    EXPECT_EQ(6u, port.protocolIdentifier);
    EXPECT_EQ(3u, port.generationCode);
    EXPECT_EQ(1u, port.numberOfPhys);
    const PhyLog::PhyLog phy = PhyLog::read(whole, d);
    EXPECT_EQ(2u, phy.phyIdentifier);
    // Two fields share one byte: 24h splits into device type 2 above and reason 4 below.
    EXPECT_EQ(2u, phy.attachedDeviceType);
    EXPECT_EQ(4u, phy.attachedReason);
    EXPECT_EQ(1u, phy.reason);
    EXPECT_EQ(0x0Bu, phy.negotiatedLogicalLinkRate);
    EXPECT_EQ(0x08u, phy.attachedInitiatorProtocols);
    EXPECT_EQ(0x02u, phy.attachedTargetProtocols);
    EXPECT_EQ(0x57u, phy.sasAddress[7]);
    EXPECT_EQ(0x60u, phy.attachedSasAddress[0]);
    EXPECT_EQ(7u, phy.attachedPhyIdentifier);
    EXPECT_EQ(1u, phy.invalidDwordCount);
    EXPECT_EQ(256u, phy.runningDisparityErrorCount);
    EXPECT_EQ(65536u, phy.lossOfDwordSynchronizationCount);
    EXPECT_EQ(9u, phy.phyResetProblemCount);

    // Cut inside the attached address and inside the last counter: what
    // arrived is read, the rest reads 0.
    const PhyLog::PhyLog cutAddress = PhyLog::read(Common::ByteReader(parameter.data(), d + 20), d);
    // With d + 20 bytes the last one present is d + 19, the fourth byte of the attached address:
    // 60h + 3.
    EXPECT_EQ(0x63u, cutAddress.attachedSasAddress[3]);
    EXPECT_EQ(0u, cutAddress.attachedSasAddress[4]);
    EXPECT_EQ(0u, cutAddress.invalidDwordCount);
    const PhyLog::PhyLog cutCounter = PhyLog::read(Common::ByteReader(parameter.data(), parameter.size() - 1), d);
    EXPECT_EQ(65536u, cutCounter.lossOfDwordSynchronizationCount);
    // The 9 sits in the very last byte, so dropping that byte leaves 0, while the counter before
    // it is untouched.
    EXPECT_EQ(0u, cutCounter.phyResetProblemCount);
}

} // namespace
