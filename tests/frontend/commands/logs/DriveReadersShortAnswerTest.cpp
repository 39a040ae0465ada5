// The front end's own drive readers (SMARTSTATS and PHYERRORLOG) over a
// drive whose answers arrive whole, cut short or not at all: each decodes
// only the bytes that came, a header that did not arrive counts nothing, a
// table that did not arrive is a failed read, and the SMART verdict is the
// drive's own, read from the registers it hands back.
#include "tests/frontend/FrontendWorld.h"
#include "tests/frontend/TextChecks.h"
#include "tests/frontend/commands/logs/ScriptedPassThroughDrive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace FrontendTest;

namespace {

// Interface codes handed to oneScriptedDrive. The Sata cases script answers for commands that
// start with 0xA1, the Sas cases for 0x4D, 0xB7 and 0x37.
constexpr int Sata = 1;
constexpr int Sas = 4;

// Builds one output line as the readers print it: the name padded to 64 columns, a colon and the
// value. The closing newline is part of the match, so an expected "3" cannot be satisfied by a
// printed "38". A name longer than 64 characters would be cut by resize.
std::string line(const std::string& name, const std::string& value)
{
    std::string padded = name;
    padded.resize(64, ' ');
    return padded + ": " + value + "\n";
}

// Each row is id, two flag bytes, a reserved or unused 0, current, worst and the raw value with
// its low byte first: 0x10, 0x27 is 0x2710, the 10000 hours that Table expects. Attribute 194 has
// current 69, worst 62 and raw 31.
const std::vector<unsigned char> Sector =
    attributeSector({{9, 0x32, 0, 98, 98, 0x10, 0x27, 0, 0, 0, 0, 0}, {194, 0x22, 0, 69, 62, 31, 0, 0, 0, 0, 0, 0}});
const std::string Table = "ID# ATTRIBUTE_NAME          CURRENT WORST RAW_VALUE\n"
                          "  9 Power_On_Hours               98    98 10000\n"
                          "194 Temperature_Celsius          69    62 31\n";

// Grown list (bit 3) in format 5 with the list length given.
ScriptedAnswer defectHeader12(unsigned char length) { return {0, 0x0D, 0, 0, 0, 0, 0, length}; }
// The (10) form keeps the length in its fourth byte, the (12) form in its eighth. A cut to 2 or to
// 4 bytes therefore takes the length away while leaving the format byte 0x0D. The length counts
// bytes and an entry takes eight, so 24 gives 3 elements and 64 gives 8.
ScriptedAnswer defectHeader10(unsigned char length) { return {0, 0x0D, 0, length}; }

// The phy event counters: counter 1 of two words, value 01000001h.
std::vector<unsigned char> phyCounters()
{
    // Everything not set below stays zero, so the page holds a single counter.
    std::vector<unsigned char> page(512, 0);
    // The identifier is little-endian 0x2001: the low twelve bits are counter 1, and the 2 in bits
    // 12 to 14 is the value's length in words, printed as size 4.
    page[4] = 0x01;
    page[5] = 0x20;
    // The value fills bytes 6 to 9, low byte first. Setting its first and last byte gives
    // 16777217, a number that a reader taking just the first word would print as 1. The case that
    // cuts the page to 8 bytes ends in the middle of this value.
    page[6] = 0x01;
    page[9] = 0x01;
    return page;
}

} // namespace

TEST(DriveReadersShortAnswers, DecodeOnlyWhatArrived)
{
    // One run of the command: the drive's scripted answers, each keyed by the leading bytes of the
    // command it replies to, and what the output must and must not hold.
    struct Case {
        const char* name;
        std::vector<std::string> words;
        int interface;
        ScriptedAnswers answers;
        // Differs by what was lost: 1 when the SATA attribute table fails, 2 when the SAS
        // supported pages list fails, and 0 when a single value or defect header is missing, since
        // the remaining values are still printed.
        int exitCode;
        std::vector<std::string> shown;
        // Texts that would betray decoding of bytes that never came, or a verdict the drive did
        // not give.
        std::vector<std::string> absent;
    };
    const std::vector<std::string> smart = {"SMARTSTATS", "1", "0", "2"};
    const std::vector<std::string> phy = {"PHYERRORLOG", "1", "DEVICE", "0", "2"};
    // A supported pages list that arrived whole but names no page: its length in byte 3 is zero.
    // The defect list cases use it so that they need no log page answers.
    const ScriptedAnswer noPages = {0x00, 0, 0, 0};
    // Register pair 4Fh/C2h is the ATA answer for thresholds that hold, F4h/2Ch for one exceeded;
    // a third argument of true returns them in fixed format sense. The SAS cuts follow the page
    // layout: a 4-byte page header, then parameters with 4-byte headers of their own. The
    // temperature page cut to 14 bytes holds all of parameter 0 (bytes 4 to 9, value 38) but just
    // the header of parameter 1, so the trip temperature is not available. The error page cut to
    // 10 keeps two of its four value bytes and must not show a partial count.
    const Case cases[] = {
        // SATA: the verdict, then the attribute table.
        {"thresholds hold", smart, Sata, {{{0xA1, 0xDA}, smartVerdict(0x4F, 0xC2)}, {{0xA1, 0xD0}, Sector}}, 0,
         {line("SMARTHealthStatus", "Passed"), Table}, {}},
        {"thresholds hold, fixed sense", smart, Sata,
         {{{0xA1, 0xDA}, smartVerdict(0x4F, 0xC2, true)}, {{0xA1, 0xD0}, Sector}}, 0,
         {line("SMARTHealthStatus", "Passed")}, {}},
        {"a threshold exceeded", smart, Sata, {{{0xA1, 0xDA}, smartVerdict(0xF4, 0x2C)}, {{0xA1, 0xD0}, Sector}}, 0,
         {line("SMARTHealthStatus", "Failed/Unknown"), Table}, {"Passed"}},
        {"a threshold exceeded, fixed sense", smart, Sata,
         {{{0xA1, 0xDA}, smartVerdict(0xF4, 0x2C, true)}, {{0xA1, 0xD0}, Sector}}, 0,
         {line("SMARTHealthStatus", "Failed/Unknown")}, {"Passed"}},
        {"no registers came back", smart, Sata, {{{0xA1, 0xDA}, ScriptedAnswer()}, {{0xA1, 0xD0}, Sector}}, 0,
         {line("SMARTHealthStatus", "Failed/Unknown")}, {"Passed"}},
        {"the table moved 0 of 512 bytes", smart, Sata,
         {{{0xA1, 0xDA}, smartVerdict(0x4F, 0xC2)}, {{0xA1, 0xD0}, cutTo(0, Sector)}}, 1,
         {"The SMART read command failed for SATA drive\n"}, {"ID# ATTRIBUTE_NAME"}},
        {"the table cut", smart, Sata,
         {{{0xA1, 0xDA}, smartVerdict(0x4F, 0xC2)}, {{0xA1, 0xD0}, cutTo(100, Sector)}}, 1,
         {"The SMART read command failed for SATA drive\n"}, {"ID# ATTRIBUTE_NAME", "Power_On_Hours"}},
        // SAS: the supported pages, the pages and the defect list headers.
        {"whole pages and headers", smart, Sas,
         {{{0x4D, 0x00}, {0x00, 0, 0, 3, 0x03, 0x0D, 0x2F}},
          {{0x4D, 0x2F}, logPage(0x2F, {{0x0000, {0, 0, 40}}})},
          {{0x4D, 0x0D}, logPage(0x0D, {{0x0000, {0, 38}}, {0x0001, {0, 60}}})},
          {{0x4D, 0x03}, logPage(0x03, {{0x0006, {0, 0, 1, 0}}})},
          {{0xB7, 0}, defectHeader12(64)}},
         0,
         {line("SMARTHealthStatus", "Passed"), line("Current Drive Temperature in Celcius", "38"),
          line("Drive Trip Temperature in Celcius", "60"), line("ElementsInGrownDefectList", "8"),
          line("TotalUncorrectedReadErrors", "256")},
         {}},
        {"the supported pages list moved nothing", smart, Sas, {{{0x4D, 0x00}, cutTo(0, {0x00, 0, 0, 1, 0x2F})}}, 2,
         {"The supported log pages command failed\n"}, {"SMARTHealthStatus"}},
        {"pages cut inside a parameter", smart, Sas,
         {{{0x4D, 0x00}, {0x00, 0, 0, 3, 0x03, 0x0D, 0x2F}},
          {{0x4D, 0x2F}, cutTo(6, logPage(0x2F, {{0x0000, {0x5D, 0x10, 40}}}))},
          {{0x4D, 0x0D}, cutTo(14, logPage(0x0D, {{0x0000, {0, 38}}, {0x0001, {0, 60}}}))},
          {{0x4D, 0x03}, cutTo(10, logPage(0x03, {{0x0006, {0, 0, 1, 0}}}))}},
         0,
         {line("SMARTHealthStatus", "Not available"), line("Current Drive Temperature in Celcius", "38"),
          line("Drive Trip Temperature in Celcius", "Not available"),
          line("TotalUncorrectedReadErrors", "Not available")},
         {"Passed"}},
        {"the (12) header cut: the (10) form", smart, Sas,
         {{{0x4D, 0x00}, noPages}, {{0xB7, 0}, cutTo(4, defectHeader12(64))}, {{0x37, 0}, defectHeader10(24)}}, 0,
         {line("ElementsInGrownDefectList", "3")}, {}},
        {"both headers cut", smart, Sas,
         {{{0x4D, 0x00}, noPages}, {{0xB7, 0}, cutTo(4, defectHeader12(64))}, {{0x37, 0}, cutTo(2, defectHeader10(24))}},
         0, {line("ElementsInGrownDefectList", "Unknown")}, {}},
        {"the (12) header cut, the (10) form refused", smart, Sas,
         {{{0x4D, 0x00}, noPages}, {{0xB7, 0}, cutTo(4, defectHeader12(64))}}, 0,
         {line("ElementsInGrownDefectList", "Unknown")}, {}},
        // PHYERRORLOG: the SAS port page and the SATA phy event counters.
        {"the whole port page", phy, Sas, {{{0x4D, 0x18}, protocolPortPage()}}, 0,
         {"Relative Target Port ID", "Invalid DWORD Count"}, {}},
        {"the port page cut inside its parameter", phy, Sas, {{{0x4D, 0x18}, cutTo(20, protocolPortPage())}}, 0,
         {"Protocol Specific port log page for SAS SSP:\n"}, {"Relative Target Port ID", "Invalid DWORD Count"}},
        {"the whole counters log", phy, Sata, {{{0xA1, 0}, phyCounters()}}, 0,
         {"0x0001  4     16777217  Command failed due to ICRC error\n"}, {}},
        {"the counters log cut inside a counter", phy, Sata, {{{0xA1, 0}, cutTo(8, phyCounters())}}, 0,
         {"ID      Size     Value  Description\n"}, {"Command failed due to ICRC error"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        std::vector<std::string> words = c.words;
        // The program name goes first, as in a real argument vector.
        words.insert(words.begin(), "veldran");
        // Each case gets a World and a drive of its own, so no answer or output carries over from
        // the case before.
        const RunResult result = world.run(words, oneScriptedDrive(c.interface, c.answers));
        EXPECT_EQ(c.exitCode, result.exitCode) << result.out << result.err;
        // Failure messages are looked for in the standard output too, because the readers' error
        // texts are expected there.
        for (const std::string& text : c.shown)
            EXPECT_TRUE(contains(result.out, text)) << text << "\n" << result.out;
        for (const std::string& text : c.absent)
            EXPECT_FALSE(contains(result.out, text)) << text << "\n" << result.out;
    }
}
