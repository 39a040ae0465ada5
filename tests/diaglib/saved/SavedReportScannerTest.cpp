// The text scanner over rendered reports: raw and non-empty lines, pairs
// of the 40-column layout, device tables after "Device Number", hex dumps
// and their cut, controller headings and RIS sections.
#include "diaglib/saved/TextReportScanner.h"
#include "tests/diaglib/SavedReportTexts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using KVXSDL_PRIVATE::TextReportScanner;
using SavedReportTest::bytesOf;
using SavedReportTest::deviceRow;
using SavedReportTest::deviceTable;
using SavedReportTest::more;
using SavedReportTest::pair;

struct Scanner : TextReportScanner {
    explicit Scanner(const std::string& text) : TextReportScanner(bytesOf(text), text.size()) {}
};

// Every line one of the two line readers gives, at most ten.
std::vector<std::string> linesOf(const std::string& text, bool (TextReportScanner::*read)(std::string&))
{
    Scanner scanner(text);
    std::vector<std::string> lines;
    std::string line;
    while ((scanner.*read)(line) && lines.size() < 10)
        lines.push_back(line);
    return lines;
}

using Lines = std::vector<std::string>;

TEST(SavedReportScanner, Lines)
{
    const struct {
        std::string text;
        Lines raw;
        Lines nonEmpty;
    } cases[] = {
        {"abc", {"abc"}, {"abc"}},
        {"", {}, {}},
        // A last line of one character is a line like any other.
        {"a", {"a"}, {"a"}},
        {"a\r\nb", {"a", "b"}, {"a", "b"}},
        {"x\n\n\r\ny\r\n", {"x", "", "", "y"}, {"x", "y"}},
        {"\n", {""}, {}},
        {"a\r", {"a\r"}, {"a\r"}},
        {"a\r\r\nb\n", {"a\r", "b"}, {"a\r", "b"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.raw, linesOf(c.text, &TextReportScanner::ReadLine)) << c.text;
        EXPECT_EQ(c.nonEmpty, linesOf(c.text, &TextReportScanner::GetNextLine)) << c.text;
    }
}

TEST(SavedReportScanner, PairsOfTheFortyColumnLayout)
{
    Scanner scanner(pair("   Block Size", "  512 Bytes  ") + std::string(40, 'x') + "\r\n" +
                    pair(std::string("Firmware\0", 9), "1.0") + "Device Summary:\r\n" + pair("After", "it"));
    std::string name, value;
    ASSERT_TRUE(scanner.GetNextNameValuePair(name, value));
    EXPECT_EQ("Block Size", name);
    EXPECT_EQ("512 Bytes", value);
    // A line of exactly 40 characters is no pair, and it is gone.
    name = value = "kept";
    EXPECT_FALSE(scanner.GetNextNameValuePair(name, value));
    EXPECT_EQ("kept", name);
    ASSERT_TRUE(scanner.GetNextNameValuePair(name, value));
    EXPECT_EQ("Firmware", name);
    EXPECT_EQ("1.0", value);
    EXPECT_FALSE(scanner.GetNextNameValuePair(name, value));
    ASSERT_TRUE(scanner.GetNextNameValuePair(name, value));
    EXPECT_EQ("After", name);
    EXPECT_FALSE(scanner.GetNextNameValuePair(name, value));
}

TEST(SavedReportScanner, DeviceTablesAfterDeviceNumber)
{
    const struct {
        const char* what;
        std::string text;
        std::string devices;
        bool next; // a "Next" pair follows
    } cases[] = {
        {"two rows", pair("   Device Number", "empty") + deviceTable({"Port 1I Box 1", "Port 2I Box 1"}) + pair("Next", "n"),
         "Port 1I Box 1,Port 2I Box 1", true},
        {"an ordinary pair after it", pair("   Device Number", "1") + pair("Next", "n"), "1", true},
        {"a short line after it", pair("   Device Number", "1") + std::string(45, 'z') + "\r\n" + pair("Next", "n"), "1", false},
        {"the text ends after it", pair("   Device Number", "1"), "1", false},
        {"the text ends inside the table", pair("   Device Number", "1") + deviceTable({"Port 1I Box 1"}), "Port 1I Box 1", false},
        {"a header without Status", pair("   Device Number", "1") + std::string(49, ' ') + "Device    State\r\n" + pair("Next", "n"), "1", false},
        {"a short blank-named row passed over",
         pair("   Device Number", "1") + deviceTable({"Port 1I Box 1"}) + std::string(44, ' ') + "ab\r\n" + deviceRow("Port 2I Box 1") + pair("Next", "n"),
         "Port 1I Box 1,Port 2I Box 1", true},
    };
    for (const auto& c : cases) {
        Scanner scanner(c.text);
        std::string name, value;
        ASSERT_TRUE(scanner.GetNextNameValuePair(name, value)) << c.what;
        EXPECT_EQ("Device Number", name) << c.what;
        EXPECT_EQ(c.devices, value) << c.what;
        name.clear();
        const bool next = scanner.GetNextNameValuePair(name, value);
        EXPECT_EQ(c.next, next && name == "Next") << c.what;
    }
}

TEST(SavedReportScanner, HexDumps)
{
    const std::string dumpLine = pair("   RIS Hex Dump", "0a ff 10");
    std::string expected(TextReportScanner::DumpBytes, '\0');
    expected[0] = '\x0a';
    expected[1] = '\xff';
    expected[2] = '\x10';
    const struct {
        const char* what;
        std::string text;
        std::string head; // the first decoded bytes; the rest are zero
    } cases[] = {
        {"one line", dumpLine, "\x0a\xff\x10"},
        {"a trailing space adds no byte", pair("RIS Hex Dump", "0a ff 10 "), "\x0a\xff\x10"},
        {"a lone final digit adds no byte", pair("RIS Hex Dump", "0a ff 10 1"), "\x0a\xff\x10"},
        {"continuation lines", dumpLine + more("01 02") + more("03") + pair("Next", "n"), "\x0a\xff\x10\x01\x02\x03"},
        {"digits outside 0-9 and a-f count 0", pair("RIS Hex Dump", "AF g1 1x"), std::string("\x00\x01\x10", 3)},
    };
    for (const auto& c : cases) {
        Scanner scanner(c.text);
        std::string name, value;
        ASSERT_TRUE(scanner.GetNextNameValuePair(name, value)) << c.what;
        EXPECT_EQ("RIS Hex Dump", name) << c.what;
        ASSERT_EQ(TextReportScanner::DumpBytes, value.size()) << c.what;
        EXPECT_EQ(c.head, value.substr(0, c.head.size())) << c.what;
        EXPECT_EQ(std::string::npos, value.find_first_not_of('\0', c.head.size())) << c.what;
    }

    // A dump longer than the buffer is cut; the rest is read and passed
    // over, and the pair after it is the next one.
    std::string line;
    for (int i = 0; i < 40; ++i)
        line += i == 0 ? "5a" : " 5a";
    std::string text = pair("RIS Hex Dump", line);
    const unsigned long lines = TextReportScanner::DumpBytes / 40 + 3;
    for (unsigned long i = 1; i < lines; ++i)
        text += more(line);
    text += pair("Next", "n");
    Scanner scanner(text);
    std::string name, value;
    ASSERT_TRUE(scanner.GetNextNameValuePair(name, value));
    EXPECT_EQ(std::string(TextReportScanner::DumpBytes, '\x5a'), value);
    ASSERT_TRUE(scanner.GetNextNameValuePair(name, value));
    EXPECT_EQ("Next", name);
}

TEST(SavedReportScanner, ControllersAndRisSections)
{
    Scanner scanner("Report for A\r\n\r\nStellix A1 in slot 1 : Identify Controller\r\n" + pair("   Block Size", "512") +
                    "Stellix A1 in slot 1 : Physical Drive 1I:1:1 : Physical Drive Info\r\n" +
                    "Stellix A1 in slot 1 : Brisnel Configuration Metadata\r\n" +
                    "Stellix A1 in slot 1 : Array A : RIS Data Area\r\n" +
                    "B : Identify Controller : Identify Controller\r\n" + "C  : Identify Controller\r\n" +
                    "Brisnel Configuration Metadata\r\n");
    std::string name = "unset";
    ASSERT_TRUE(scanner.GetNextController(name));
    EXPECT_EQ("Stellix A1 in slot 1", name);
    EXPECT_TRUE(scanner.GetNextRISSection());
    EXPECT_TRUE(scanner.GetNextRISSection());
    // The next controller's heading ends the sections and is read again.
    EXPECT_FALSE(scanner.GetNextRISSection());
    ASSERT_TRUE(scanner.GetNextController(name));
    EXPECT_EQ("B : Identify Controller", name);
    ASSERT_TRUE(scanner.GetNextController(name));
    EXPECT_EQ("C", name);
    // A marker without its ": " is no section; at the end there is none.
    EXPECT_FALSE(scanner.GetNextRISSection());
    EXPECT_FALSE(scanner.GetNextController(name));
    EXPECT_EQ("C", name);
    std::string line;
    EXPECT_FALSE(scanner.GetNextLine(line));
    EXPECT_FALSE(scanner.m_error);
}

} // namespace
