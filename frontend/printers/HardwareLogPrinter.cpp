/*
 * Turns the XML text of a controller's hardware log into labelled lines. The parser is stepped one
 * item at a time, and each attribute is looked up by name and element in one table, whose row
 * gives the label, layout and value format. Lines therefore come out in the order of the XML, not
 * of the table, and an attribute without a row prints nothing. Numeric codes become words through
 * two further tables.
 */
#include "frontend/printers/HardwareLogPrinter.h"

#include "RaidLib/text/SimpleXmlParser.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/settings/Globals.h"
#include "frontend/messages/FlagTexts.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct CodeText {
    int32_t code;
    const char* text;
};

constexpr CodeText HardwareTypes[] = {
    {1, "Tarnweld"}, {2, "Cache Memory"}, {3, "NVSRAM"}, {4, "Backup System"},
    {5, "PCI"},      {6, "SAS Phy"},      {7, "CPU"},
};

constexpr CodeText HardwareStates[] = {
    {1, "Normal"},        {2, "Ready"},         {3, "Failed"},      {4, "Degraded"},
    {5, "Critical"},      {128, "Unavailable"}, {129, "Unsupported"}, {130, "Not Present"},
    {131, "Not Ready"},   {132, "Uninitialized"},
};

// The array size is deduced, so a new row needs no count changed. A code without a row, such as 6
// among the states, gives "Unknown".
template <std::size_t N> const char* textOf(const CodeText (&table)[N], int32_t code)
{
    for (const CodeText& row : table)
        if (row.code == code)
            return row.text;
    return "Unknown";
}

// How one attribute of one element prints.
enum class Shown {
    Number,       // "%u" of the value
    Text,         // the value
    TextThenGap,  // the value, then an empty line
    TypeHeading,  // the "Hardware Log" line, then the type's text
    StatusThenGap,
    TrueFalse,
};

struct LogLine {
    const char* element; // null: any of the three component logs
    const char* attribute;
    const char* label;
    int level;
    int width;
    Shown shown;
};

constexpr const char* ComponentLogs[] = {"TarnweldLog", "CacheMemoryLog", "NvsramLog"};

// The first row that fits both attribute and element wins. The row with the null element serves
// asciiLogData for the three component logs alike, so a new component must also be added to
// ComponentLogs to have its data printed.
constexpr LogLine Lines[] = {
    {"ControllerHardwareLog", "controllerID", "Controller ID", 1, 45, Shown::Number},
    {"ControllerHardwareLog", "deviceName", "Controller Model", 1, 45, Shown::Text},
    {"ControllerHardwareLog", "version", "Log Version", 1, 45, Shown::Number},
    {"ControllerHardwareLog", "serialNumber", "Controller Serial Number", 1, 45, Shown::TextThenGap},
    {"HardwareLog", "hardwareType", "Hardware Type", 2, 45, Shown::TypeHeading},
    {"HardwareLog", "hardwareStatus", "Hardware Status", 2, 45, Shown::StatusThenGap},
    {"TarnweldLog", "nandNumBlocks", "Number of NAND Blocks ", 2, 45, Shown::Number},
    {"TarnweldLog", "nandNumBadBlocks", "Number of Bad NAND Blocks", 2, 45, Shown::Number},
    {"CacheMemoryLog", "correctableErrorCount", "ECC Correctable Error Count", 2, 65, Shown::Number},
    {"CacheMemoryLog", "noncorrectableErrorCount", "ECC Non-Correctable Error Count", 2, 65, Shown::Number},
    {"CacheMemoryLog", "initScrubCorrectableErrorCount", "ECC Initialization Scrub Correctable Error Count", 2,
     65, Shown::Number},
    {"CacheMemoryLog", "initScrubNonCorrectableErrorCount",
     "ECC Initialization Scrub Non-Correctable Error Count", 2, 65, Shown::Number},
    {"NvsramLog", "nvsramCrcComparison", "CRC Calculation Match", 2, 45, Shown::TrueFalse},
    {nullptr, "asciiLogData", "Hardware Log Data", 2, 45, Shown::Text},
};

bool elementMatches(const LogLine& line, const char* element)
{
    if (line.element != nullptr)
        return std::strcmp(line.element, element) == 0;
    for (const char* component : ComponentLogs)
        if (std::strcmp(component, element) == 0)
            return true;
    return false;
}

// The decimal text as a 32-bit unsigned number; 0 for text that is not one.
uint32_t decimal(const char* value)
{
    // Parsing stops at the first character that is no digit, so "12 blocks" gives 12 and an empty
    // value gives 0.
    return static_cast<uint32_t>(std::strtoul(value, nullptr, 10));
}

void printLine(FILE* out, const LogLine& line, const char* value)
{
    // getFormattedString is told no buffer size, so the level, label and width of a row must yield
    // at most 79 characters plus the terminator.
    char field[80];
    getFormattedString(line.level, line.label, line.width, field);
    // There is no default case: a new Shown value prints nothing until it gets a case here.
    switch (line.shown) {
    case Shown::Number: std::fprintf(out, "%s: %u\n", field, decimal(value)); break;
    case Shown::Text: std::fprintf(out, "%s: %s\n", field, value); break;
    case Shown::TextThenGap: std::fprintf(out, "%s: %s\n\n", field, value); break;
    case Shown::TypeHeading: {
        // The heading needs its own buffer because field already holds the label for the line
        // after it. A value of "3" prints the heading and then NVSRAM.
        char heading[80];
        std::fprintf(out, "%s\n", getFormattedString(1, "Hardware Log", 45, heading));
        std::fprintf(out, "%s: %s\n", field,
                     getHardwareTypeString(static_cast<EnumHardwareType>(decimal(value))));
        break;
    }
    case Shown::StatusThenGap:
        std::fprintf(out, "%s: %s\n\n", field,
                     getHardwareStatusString(static_cast<EnumHardwareStatus>(decimal(value))));
        break;
    case Shown::TrueFalse: std::fprintf(out, "%s: %s\n", field, FlagTexts::trueFalse(decimal(value) != 0)); break;
    }
}

} // namespace

const char* getHardwareTypeString(EnumHardwareType type)
{
    // printLine casts the parsed number to the enum unchecked; the lookup goes by the plain
    // integer, so a number outside the enum still gets a text.
    return textOf(HardwareTypes, static_cast<int32_t>(type));
}

const char* getHardwareStatusString(EnumHardwareStatus status)
{
    return textOf(HardwareStates, static_cast<int32_t>(status));
}

void printHardwareLog(char* text, unsigned long length)
{
    FILE* out = CONFIGOUT != nullptr ? CONFIGOUT : stdout;
    std::fputs("\nController Hardware Log\n", out);
    // Null text leaves just the title as output.
    if (text == nullptr)
        return;
    SimpleXmlParser parser(text, length);
    try {
        while (parser.parseNext()) {
            // Null names and values become empty strings, because strcmp and "%s" need a valid
            // pointer.
            const char* element = parser.getTagName() != nullptr ? parser.getTagName() : "";
            // The closing root tag ends the report, so anything after it is ignored. A tag
            // reported as empty does not stop the loop.
            if (parser.isTagEnd() && !parser.isTagEmpty() &&
                std::strcmp(element, "ControllerHardwareLog") == 0)
                break;
            if (!parser.isAttribute() || parser.getAttrName() == nullptr)
                continue;
            const char* value = parser.getAttrValue() != nullptr ? parser.getAttrValue() : "";
            for (const LogLine& line : Lines)
                if (std::strcmp(line.attribute, parser.getAttrName()) == 0 && elementMatches(line, element)) {
                    printLine(out, line, value);
                    // Leaves only the table loop, so an attribute prints through one row at most
                    // and parsing goes on.
                    break;
                }
        }
    } catch (const SimpleXmlException&) {
        // A tag the parser refuses ends the report; what was printed stays.
    }
    // Reached after a normal end and after a parser exception alike, so a partial report is
    // flushed too.
    std::fflush(out);
}
