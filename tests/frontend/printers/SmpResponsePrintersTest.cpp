// The SMP response printers over frames built byte by byte: the dumps, each
// function's mapped fields, a DISCOVER of each link rate and attached
// device, frames too short for their fields (dump only) and longer than
// them, and the response check.
#include "RaidLib/types/Buffer.h"
#include "frontend/printers/SmpResponsePrinters.h"
#include "tests/frontend/FrontendWorld.h"
#include "tests/frontend/TextChecks.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

using FrontendTest::contains;

using namespace FrontendTest;

namespace {

// A frame of `size` zero bytes with the given bytes set.
Buffer frame(std::size_t size, std::initializer_list<std::pair<std::size_t, unsigned char>> bytes = {})
{
    // Bytes not named stay 0. The offsets are not checked against the size, so callers must keep
    // them below it.
    std::vector<unsigned char> data(size, 0);
    for (const auto& b : bytes)
        data[b.first] = b.second;
    return Buffer(static_cast<unsigned long>(size), data.data());
}

// Each byte holds its own offset, starting again at 0 after 255, so a dump that skips or repeats a
// byte shows it.
Buffer counting(std::size_t size)
{
    std::vector<unsigned char> data(size);
    for (std::size_t i = 0; i < size; ++i)
        data[i] = static_cast<unsigned char>(i);
    return Buffer(static_cast<unsigned long>(size), data.data());
}

// A labelled line: the label padded to width - 1 from column 3 × level.
std::string row(int level, const std::string& label, const std::string& value, int width)
{
    // With a width of 20 the label is filled to 19 columns and the colon is in the 20th. A longer
    // label would be cut, so the width has to leave room for the longest one.
    std::string text = std::string(3 * level, ' ') + label;
    text.resize(static_cast<std::size_t>(width - 1), ' ');
    return text + ": " + value + "\n";
}

// The column heads count in decimal, 08 09 10 11, while the row offsets and the bytes are
// hexadecimal. The second row is therefore "10:", for offset 16.
const std::string Header = "RAW DATA:\n---------\nByte  00 01 02 03 04 05 06 07 - 08 09 10 11 12 13 14 15 \n\n";

TEST(SmpRawDump, RowsOfSixteenWithOffsetsAndAPartialLastRow)
{
    // 16 + 4 bytes, so the last row is partial and ends before the dash that separates the two
    // halves.
    const Buffer twenty = counting(20);
    EXPECT_EQ(listing([&] { printSMPRawData(twenty, false); }),
              Header + "00:   00 01 02 03 04 05 06 07 - 08 09 0a 0b 0c 0d 0e 0f \n"
                       "10:   10 11 12 13 \n");
    // A ninth byte in the last row brings the separator with it.
    const Buffer twentyFive = counting(25);
    EXPECT_TRUE(contains(listing([&] { printSMPRawData(twentyFive, false); }),
                         "10:   10 11 12 13 14 15 16 17 - 18 \n"));
    // The bare form has no header, offsets, dash or newlines, just the bytes with a space after
    // each.
    EXPECT_EQ(listing([&] { printSMPRawData(twenty, true); }),
              "00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f 10 11 12 13 ");
    // An empty buffer still gets the header, but no row.
    EXPECT_EQ(listing([&] { printSMPRawData(Buffer(), false); }), Header);
}

TEST(SmpRawDump, CharactersStartInOneColumnAfterAShortRow)
{
    // The bytes test the edges of what is shown as a character: 0x7e is the last that is, 0x7f
    // becomes a dot, and so does the space. A full row's bytes take 16 × 3 characters and 2 for
    // the dash, 50 in all; two bytes take 6, so 44 spaces bring the second row level.
    Buffer data = frame(18, {{0, 'A'}, {1, ' '}, {2, '~'}, {3, 0x7f}, {16, 'z'}, {17, '!'}});
    EXPECT_EQ(listing([&] { printSMPRawDataWithAscii(data); }),
              Header + "00:   41 20 7e 7f 00 00 00 00 - 00 00 00 00 00 00 00 00    A . ~ . . . . . . . . . . . . . \n"
                       "10:   7a 21 " + std::string(44, ' ') + "   z ! \n");
}

TEST(SmpResponses, ReportGeneralAndPhyErrorLogMapTheirFieldsThenDump)
{
    const Buffer general = frame(12, {{0, 0x41}, {9, 24}});
    const std::string mapped = "\nSMP REPORT GENERAL RESPONSE:\n----------------------------\n\nMAPPED DATA:\n------------\n" +
                               row(0, "Number of PHYs", "24", 20) + "\n";
    // The two flags ask for the character column and for the raw bytes only. With neither set, the
    // mapped fields come first and the dump follows.
    EXPECT_EQ(listing([&] { printSMPResponse(0x00, general, false, false); }),
              mapped + Header + "00:   41 00 00 00 00 00 00 00 - 00 18 00 00 \n");
    // Raw only: the bare dump alone.
    EXPECT_EQ(listing([&] { printSMPResponse(0x00, general, false, true); }),
              "41 00 00 00 00 00 00 00 00 18 00 00 ");

    // Each counter is four bytes with the highest first: 01 02 00 00 is 16777216 + 131072 =
    // 16908288. The last has all bits set and must print as 4294967295, not as -1.
    Buffer log = frame(32, {{9, 3}, {15, 7}, {16, 1}, {17, 2}, {23, 5}, {24, 0xff}, {25, 0xff}, {26, 0xff}, {27, 0xff}});
    const std::string text = listing([&] { printSMPResponse(0x11, log, true, false); });
    EXPECT_EQ(text.substr(0, text.find("RAW DATA:")),
              "\nSMP REPORT PHY ERROR LOG RESPONSE:\n----------------------------------\n\nMAPPED DATA:\n------------\n" +
                  row(0, "PHY Identifier", "3", 45) + row(0, "Invalid DWORD Count", "7", 45) +
                  row(0, "Running Disparity Error Count", "16908288", 45) +
                  row(0, "Loss of DWORD Synchronization Count", "5", 45) +
                  row(0, "PHY Reset Problem Count", "4294967295", 45) + "\n");
    EXPECT_TRUE(contains(text, "   . . . . . . . . . . . . . . . . \n")) << text;
}

TEST(SmpResponses, ManufacturerTextsEndAtTheirWidthOrAZero)
{
    Buffer answer = frame(60);
    // The fields follow each other from byte 12 with nothing between them, 8, 16, 4 and 8
    // characters long, and the text runs across their borders. The product takes 16 characters up
    // to "012", so the "3" opens the revision, "3REV".
    const std::string fields = "VENDOR12PRODUCT-NAME-0123REV1CVENDOR";
    for (std::size_t i = 0; i < fields.size(); ++i)
        answer.data[12 + i] = static_cast<unsigned char>(fields[i]);
    answer.data[46] = 0; // the component vendor ends early
    // The component ID is two bytes, high byte first, printed as lower-case hex: "12ab".
    answer.data[48] = 0x12;
    answer.data[49] = 0xab;
    answer.data[50] = 0x05;
    const std::string text = listing([&] { printSMPResponse(0x01, answer, false, true); });
    EXPECT_EQ(text.substr(0, text.find("RAW DATA:")),
              "\nSMP REPORT MANUFACTURERS RESPONSE:\n----------------------------------\n\nMAPPED DATA:\n------------\n" +
                  row(0, "Vendor ID", "VENDOR12", 30) + row(0, "Product ID", "PRODUCT-NAME-012", 30) +
                  row(0, "Product Revision Level", "3REV", 30) + row(0, "Component Vendor ID", "1CVEND", 30) +
                  row(0, "Component ID", "12ab", 30) + row(0, "Component Rev Level", "05", 30) + "\n");
    // The manufacturer printer ignores raw-only: its dump keeps its header.
    EXPECT_TRUE(contains(text, Header)) << text;
}

TEST(SmpResponses, DiscoverLinkRatesAndAttachedDevices)
{
    struct Case {
        unsigned char rate, type, initiators, targets, virtualByte;
        const char* rateLine;   // null: no line
        const char* deviceLine; // null: no line
    };
    // A plain end device needs exactly one kind of target: 0x08 gives SAS, 0x01 SATA, and 0x09
    // with both gives no line. The top bit of the virtual byte asks for the initiators as well:
    // 0x0a goes with SAS and 0x0e with SATA. Types 0x20 and 0x30 are expanders only if the target
    // bit 0x02 is set.
    const Case cases[] = {
        {0x8, 0x10, 0x00, 0x08, 0x00, nullptr, "SAS"},
        {0x9, 0x10, 0x00, 0x01, 0x00, "3 Gbps", "SATA"},
        {0xa, 0x10, 0x0a, 0x08, 0x80, "6 Gbps", "VIRTUAL SAS PHY"},
        {0xb, 0x10, 0x0e, 0x01, 0x80, "12 Gbps", "VIRTUAL SATA PHY"},
        {0xb, 0x10, 0x08, 0x08, 0x80, "12 Gbps", nullptr}, // virtual without both initiator bits
        {0x0, 0x10, 0x00, 0x09, 0x00, nullptr, nullptr},   // targets not exactly SSP or SATA
        {0xa, 0x20, 0x00, 0x02, 0x00, "6 Gbps", "EXPANDER"},
        {0xa, 0x30, 0x00, 0x02, 0x00, "6 Gbps", "EXPANDER"},
        {0xa, 0x20, 0x00, 0x08, 0x00, "6 Gbps", nullptr}, // no SMP target
        {0x1, 0x00, 0x00, 0x08, 0x00, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // The attached address is the eight bytes from 24 to 31 in order, printed in upper case.
        // The virtual bit is in byte 43.
        Buffer answer = frame(56, {{9, 5}, {12, c.type}, {13, c.rate}, {14, c.initiators}, {15, c.targets},
                                   {24, 0x50}, {25, 0x0a}, {31, 0xbc}, {43, c.virtualByte}});
        const std::string text = listing([&] { printSMPDiscoverFunctionResponse(answer, false, false); });
        std::string expected = "\nSMP DISCOVER FUNCTION RESPONSE:\n-------------------------------\n\nMAPPED DATA:\n"
                               "------------\n" +
                               row(0, "PHY Identifier", "5", 35) + row(0, "Attached SAS Address", "500A0000000000BC", 35);
        // The expected text grows only by the lines a case should have. Because the comparison is
        // exact, a line that should be missing fails the case too.
        if (c.rateLine != nullptr)
            expected += row(0, "Negotiated Logical Link Rate", c.rateLine, 35);
        if (c.deviceLine != nullptr)
            expected += row(0, "Attached Device Type", c.deviceLine, 35);
        EXPECT_EQ(text.substr(0, text.find("RAW DATA:")), expected + "\n")
            << "rate " << int(c.rate) << " type " << int(c.type);
    }
}

TEST(SmpResponses, AFrameTooShortForItsFieldsPrintsItsDumpOnly)
{
    const struct {
        uint8_t function;
        unsigned long needed;
    } functions[] = {{0x00, ReportGeneralMappedBytes},
                     {0x01, ReportManufacturerMappedBytes},
                     {0x10, DiscoverMappedBytes},
                     {0x11, PhyErrorLogMappedBytes}};
    for (const auto& f : functions) {
        // One byte short of what the function's fields need, while the frame below has exactly
        // enough, so the limit is tested from both sides.
        const Buffer shortFrame = counting(f.needed - 1);
        const std::string text = listing([&] { printSMPResponse(f.function, shortFrame, false, false); });
        EXPECT_EQ(text.find("MAPPED DATA"), std::string::npos) << int(f.function);
        EXPECT_EQ(text.rfind(Header, 0), 0u) << int(f.function) << text;
        const Buffer whole = counting(f.needed);
        EXPECT_TRUE(contains(listing([&] { printSMPResponse(f.function, whole, false, false); }), "MAPPED DATA"));
        // 1024 bytes end with the row at 1008, which is 0x3f0. The offset grows to three digits
        // there, and the bytes have started again from 0 three times.
        const Buffer oversized = counting(1024);
        EXPECT_TRUE(contains(listing([&] { printSMPResponse(f.function, oversized, false, false); }),
                             "3f0:   f0 f1 f2 f3 f4 f5 f6 f7 - f8 f9 fa fb fc fd fe ff \n"));
    }
    // Any other function: its dump, bare with raw-only.
    const Buffer other = counting(4);
    EXPECT_EQ(listing([&] { printSMPResponse(0x40, other, true, true); }), "00 01 02 03 ");
    EXPECT_EQ(listing([&] { printSMPResponse(0x40, other, false, false); }), Header + "00:   00 01 02 03 \n");
}

TEST(SmpResponses, TheResponseCheckNamesEachFailedResult)
{
    // The result is byte 2 of the answer. Three codes have a text of their own and 0x02 gets the
    // general one, as do frames of 2 and 0 bytes that end before the result.
    const struct {
        std::size_t size;
        unsigned char result;
        bool accepted;
        const char* text;
    } cases[] = {
        {8, 0x00, true, ""},
        {8, 0x03, false, "\nInvalid Request Frame Length\n"},
        {8, 0x10, false, "\nThe PHY Identifier does not exist\n"},
        {8, 0x16, false, "\nThis PHY is Vacant\n"},
        {8, 0x02, false, "\nThe SMP Command Failed\n"},
        {2, 0x00, false, "\nThe SMP Command Failed\n"},
        {0, 0x00, false, "\nThe SMP Command Failed\n"},
    };
    for (const auto& c : cases) {
        // Frames of up to two bytes have no byte 2, and setting it would write past their end.
        const Buffer answer = c.size > 2 ? frame(c.size, {{2, c.result}}) : frame(c.size);
        // The return value is needed as well as the output. Reading the captured text also ends
        // the capture, so each round has to do it once before the next one starts.
        testing::internal::CaptureStdout();
        const bool accepted = validateSMPResponse(answer);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.text);
        EXPECT_EQ(accepted, c.accepted) << int(c.result);
    }
}

} // namespace
