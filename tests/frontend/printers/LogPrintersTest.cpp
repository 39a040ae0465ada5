// The statistics printer (headings by depth, table labels, pattern labels,
// the handle attribute, cuts and the stop byte) and the hardware log
// printer (its fixed report, unknown codes, the log's end tag).
#include "frontend/printers/HardwareLogPrinter.h"
#include "frontend/printers/StatisticsPrinter.h"
#include "frontend/settings/Globals.h"
#include "tests/frontend/FrontendWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using FrontendTest::listing;

// Cuts or pads with blanks to exactly the width. "   Statistics log" has 17 characters, so 32
// blanks follow it at the default width of 49.
std::string field(const std::string& text, std::size_t width = 49)
{
    std::string padded = text.substr(0, width);
    padded.resize(width, ' ');
    return padded;
}

// Fills with dots up to 49 characters, so "Type" is followed by 45 of them. Blanks inside the
// text, as in " numReads ", count towards the width.
std::string dotted(const std::string& text)
{
    std::string label = text;
    label.resize(49, '.');
    return label;
}

std::string statistics(const std::string& text)
{
    return listing([&] { printStatisticsData(text.c_str(), CONFIGOUT); });
}

// The text is taken by value so that the printer gets a writable buffer of its own. The length
// passed leaves out the terminating NUL.
std::string hardwareLog(std::string text)
{
    return listing([&] { printHardwareLog(&text[0], static_cast<unsigned long>(text.size())); });
}

} // namespace

TEST(StatisticsPrinter, PrintsAnOutlineOfTheText)
{
    struct Case {
        const char* name;
        std::string text;
        std::string printed;
    };
    // Longer than the 79 characters of a value that are printed, so the "value cut" case loses the
    // last 21.
    const std::string longValue(100, 'v');
    // Each element prints an empty line and its heading, three blanks deeper per level, and its
    // attributes stand three blanks deeper than the heading. In "long name" the field helper cuts
    // 3 blanks and 47 letters to 49 characters, so 46 of the 60 letters are expected. An emptied
    // handle still prints its line, made of blanks.
    const Case cases[] = {
        {"empty", "", ""},
        {"empty element", "<statslog/>", "\n" + field("   Statistics log") + "\n"},
        {"table labels", "<logicaldrivestats id=\"3\" numReads=\"10\"/>",
         "\n" + field("   Logical drive statistics") + "\n      " + dotted("Logical drive ID") + " 3\n      " +
             dotted("Overall host reads") + " 10\n"},
        {"default label", "<CacheStatistics numReads=\"7\"/>",
         "\n" + field("   Cache statistics") + "\n      " + dotted(" numReads ") + " 7\n"},
        {"nested", "<statslog><controllerstats ldCount=\"2\"/></statslog>",
         "\n" + field("   Statistics log") + "\n\n" + field("      Controller statistics") + "\n         " +
             dotted("Logical drive count") + " 2\n"},
        {"pattern", "<x><interCmdTime cmdTimeUsec10=\"4\" cmdTimeSec2=\"5\" other=\"6\"/></x>",
         "\n" + field("   x") + "\n\n" + field("      Inter-IO times") + "\n         " +
             dotted(" Inter-IO times (usecs) 10") + " 4\n         " + dotted(" Inter-IO times (secs) 2") +
             " 5\n         " + dotted(" other") + " 6\n"},
        {"handle emptied", "<ControllerLog handle=\"9\" type=\"1\"/>",
         "\n" + field("   Controller log") + "\n      " + field("") + " \n      " + dotted("Type") + " 1\n"},
        {"value cut", "<statslog a=\"" + longValue + "\"/>",
         "\n" + field("   Statistics log") + "\n      " + dotted(" a ") + " " + longValue.substr(0, 79) + "\n"},
        {"stop byte", "<statslog/>\x80<CacheStatistics/>", "\n" + field("   Statistics log") + "\n"},
        {"long name", "<" + std::string(60, 'n') + "/>", "\n" + field("   " + std::string(47, 'n')) + "\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.printed, statistics(c.text)) << c.name;
}

TEST(StatisticsPrinter, RelabelsByTheHeadingsTable)
{
    // The second text of the row is what the attribute name is matched with, and the third is the
    // label it turns into.
    const StatsLabel rows[] = {{"Uncached IOs", "uncachedReads", "Uncached reads"}};
    std::string label = "x", value = "1";
    // The name matches in spite of its leading blanks. The label passed in is replaced by the
    // dotted one, while the value stays as it was.
    repharseStatsData(rows, 1, "  uncachedReads", label, value);
    EXPECT_EQ(dotted("Uncached reads"), label);
    EXPECT_EQ("1", value);
    // The handle attribute needs no row in the table and is recognised in capitals too. Label and
    // value are both emptied, which gives the blank line seen in the outline test.
    repharseStatsData(rows, 1, " HANDLE", label, value);
    EXPECT_EQ("", label);
    EXPECT_EQ("", value);
}

TEST(HardwareLogPrinter, PrintsTheFixedReport)
{
    // The last HardwareLog stands behind the closing ControllerHardwareLog tag. It is well formed,
    // yet nothing of it may appear, since the report stops at that end tag.
    const std::string log =
        "<ControllerHardwareLog controllerID=\"1\" deviceName=\"RAID 8i\" version=\"2\" serialNumber=\"S1\">"
        "<HardwareLog hardwareType=\"2\" hardwareStatus=\"1\"><CacheMemoryLog correctableErrorCount=\"5\" "
        "asciiLogData=\"ok\"/></HardwareLog>"
        "<HardwareLog hardwareType=\"3\" hardwareStatus=\"130\"><NvsramLog nvsramCrcComparison=\"0\"/></HardwareLog>"
        "</ControllerHardwareLog><HardwareLog hardwareType=\"1\" hardwareStatus=\"1\"/>";
    // The colon follows a label field of 44 characters, except for the correctable error count,
    // whose field is 64 wide. Codes become texts on the way: type 2 is Cache Memory, status 130 is
    // Not Present, and a CRC comparison of 0 is False.
    const std::vector<std::string> expected = {
        "",
        "Controller Hardware Log",
        field("   Controller ID", 44) + ": 1",
        field("   Controller Model", 44) + ": RAID 8i",
        field("   Log Version", 44) + ": 2",
        field("   Controller Serial Number", 44) + ": S1",
        "",
        field("   Hardware Log", 44),
        field("      Hardware Type", 44) + ": Cache Memory",
        field("      Hardware Status", 44) + ": Normal",
        "",
        field("      ECC Correctable Error Count", 64) + ": 5",
        field("      Hardware Log Data", 44) + ": ok",
        field("   Hardware Log", 44),
        field("      Hardware Type", 44) + ": NVSRAM",
        field("      Hardware Status", 44) + ": Not Present",
        "",
        field("      CRC Calculation Match", 44) + ": False",
    };
    EXPECT_EQ(expected, FrontendTest::linesOf(hardwareLog(log)));
}

TEST(HardwareLogPrinter, NamesUnknownCodes)
{
    struct Case {
        int code;
        const char* type;
        const char* status;
    };
    // The same number is read once as a type and once as a status, and the two tables are
    // independent: 6 is a type but no known status, 128 a status but no known type. 8 lies just
    // past the last type tested, 7.
    const Case cases[] = {{0, "Unknown", "Unknown"}, {6, "SAS Phy", "Unknown"}, {8, "Unknown", "Unknown"},
                          {7, "CPU", "Unknown"},     {128, "Unknown", "Unavailable"}, {132, "Unknown", "Uninitialized"}};
    for (const Case& c : cases) {
        EXPECT_STREQ(c.type, getHardwareTypeString(static_cast<EnumHardwareType>(c.code))) << c.code;
        EXPECT_STREQ(c.status, getHardwareStatusString(static_cast<EnumHardwareStatus>(c.code))) << c.code;
    }
    // A tag the parser refuses ends the report after the title.
    EXPECT_EQ("\nController Hardware Log\n", hardwareLog("<ControllerHardwareLog/x controllerID=\"1\"/>"));
}
