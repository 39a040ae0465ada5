// The saved-report parser over rendered report texts: the header in its
// variants and refusals, controllers with none, one or two RIS areas and
// headings met twice, the plain-text summary and the JSON event logs as
// goldens, the JSON read back by python3's json module with names and
// device lists holding a quotation mark, a backslash and a control byte.
#include "common/streams/OutputStreamToBuffer.h"
#include "diaglib/saved/ReportParser.h"
#include "diaglib/saved/TextReportScanner.h"
#include "tests/diaglib/SavedReportArchives.h"
#include "tests/diaglib/SavedReportTexts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace SavedReportTest;
using KVXSDL_PRIVATE::ReportParser;
using KVXSDL_PRIVATE::ReportScanner;
using KVXSDL_PRIVATE::TextReportScanner;

// The header the report job writes: a blank-captioned entry first.
const std::string kHeader = pair("", "empty") + pair("Diagnostic Module Version", "8.4.12.5") +
                            pair("Time Generated", "2026-12-29 02:00:00") + "\r\nDevice Summary:\r\n   A\r\n\r\n";

struct Parsed {
    bool accepted = false;
    std::string error;
    std::string summary;
    std::string json;
};

Parsed parse(const std::string& text)
{
    Common::shared_ptr<ReportScanner> scanner(new TextReportScanner(bytesOf(text), text.size()));
    ReportParser parser(scanner);
    Parsed parsed;
    parsed.accepted = parser.ParseReport();
    parsed.error = parser.errorText();
    Common::OutputStreamToBuffer summary, json;
    parser.GetRISInfo(summary);
    parser.GetEventLogJSON(json);
    parsed.summary = summary.buffer();
    parsed.json = json.buffer();
    return parsed;
}

std::string headerSummary(const std::string& application, const std::string& version, const std::string& module,
                          const std::string& time)
{
    return "Application Name : " + application + "\nVersion : " + version +
           "\nDiagnostic Module Version : " + module + "\nTime Generated : " + time + "\n";
}

TEST(SavedReportParser, HeaderVariants)
{
    const std::string dmv = pair("Diagnostic Module Version", "8.4");
    const std::string time = pair("Time Generated", "T");
    const struct {
        const char* what;
        std::string text;
        bool accepted;
        std::string error;
        std::string header;  // the summary's header lines
        std::string tornvex; // the JSON's TORNVEX value
    } cases[] = {
        {"the report job's header", kHeader, true, "", headerSummary("", "empty", "8.4.12.5", "2026-12-29 02:00:00"), ""},
        {"any order", time + pair("Stellix Tool Version", "2.1") + dmv, true, "", headerSummary("Stellix Tool", "2.1", "8.4", "T"), ""},
        {"four pairs stop after the third", pair("Tool Version", "1") + dmv + time + pair("TORNVEX Version", "3.1"), true, "",
         headerSummary("Tool", "1", "8.4", "T"), ""},
        {"the TORNVEX pair counts", pair("TORNVEX Version", "3.1") + dmv + time, true, "", headerSummary("", "", "8.4", "T"), "3.1"},
        {"text after the last Version", pair("Stellix Version Tool Version beta", "7") + dmv + time, true, "",
         headerSummary("Stellix Version Tool", "7", "8.4", "T"), ""},
        {"a repeated pair counts", dmv + pair("Diagnostic Module Version", "9.9") + time, true, "", headerSummary("", "", "9.9", "T"), ""},
        {"a foreign first pair", pair("Block Size", "512") + dmv + time, false,
         "Invalid pair name received from scanner: Block Size", "", ""},
        {"the text ends before the third pair", dmv + time, false, "", "", ""},
        {"a short line before the third pair", dmv + "Device Summary:\r\n" + time, false, "", "", ""},
    };
    for (const auto& c : cases) {
        const Parsed parsed = parse(c.text);
        EXPECT_EQ(c.accepted, parsed.accepted) << c.what;
        EXPECT_EQ(c.error, parsed.error) << c.what;
        if (!c.accepted)
            continue;
        EXPECT_EQ(c.header, parsed.summary.substr(0, c.header.size())) << c.what;
        EXPECT_NE(std::string::npos,
                  parsed.json.find("{ \"ID\" : \"TORNVEX Version\" , \"Value\" : \"" + c.tornvex + "\" },\n"))
            << c.what;
    }
}

// Three events, one without a time stamp, from the ring's slot 1 on.
std::vector<Event> threeEvents()
{
    Event hotPlug;
    hotPlug.eventClass = 1;
    hotPlug.date = 2026u << 16 | 12u << 8 | 29u;
    hotPlug.time = 3600 + 120 + 3;
    Event drive = hotPlug;
    drive.eventClass = 4;
    drive.time = 86400;
    Event unknown;
    unknown.eventClass = 0x7F;
    unknown.date = 7u << 16 | 1u << 8 | 2u;
    return {hotPlug, drive, unknown};
}

// Alpha: two areas (the first with a device table and events); Beta: none;
// Alpha again: its areas start afresh; Gamma: a section without devices.
std::string reportText()
{
    return kHeader + "Report for Alpha\r\n-----\r\n\r\n" + "Alpha : Identify Controller\r\n\r\n" + pair("   Block Size", "512") +
           "\r\nAlpha : Brisnel Configuration Metadata\r\n\r\n" + pair("   Device Number", "empty") +
           deviceTable({"Port 1I Box 1 Bay 1", "Port 1I Box 1 Bay 2"}) + pair("   RIS Signature", "ZKSA_RIS") +
           hexDump(risArea("  SRL0001 ", threeEvents(), 1)) + pair("   Trailing", "passed over") +
           "\r\nAlpha : Array A : RIS Data Area\r\n\r\n" + pair("   Device Number", "3") + hexDump(risArea("SRL0002", {})) +
           "\r\nBeta : Identify Controller\r\n\r\n" + pair("   Block Size", "512") +
           "\r\nGamma : Identify Controller\r\n" + "Gamma : Brisnel Configuration Metadata\r\n" +
           hexDump(std::vector<uint8_t>(16, 0x41));
}

TEST(SavedReportParser, SummaryOfControllersAndAreas)
{
    const Parsed parsed = parse(reportText());
    ASSERT_TRUE(parsed.accepted);
    EXPECT_EQ(headerSummary("", "empty", "8.4.12.5", "2026-12-29 02:00:00") +
                  "\n"
                  "Controller List:\n"
                  "\n"
                  "Alpha\n"
                  "Device(s)               : Port 1I Box 1 Bay 1,Port 1I Box 1 Bay 2\n"
                  "Controller Serial Number: SRL0001\n"
                  "Device(s)               : 3\n"
                  "Controller Serial Number: SRL0002\n"
                  "\n"
                  "Beta\n"
                  "\n"
                  "Gamma\n"
                  "Device(s)               : \n"
                  "Controller Serial Number: \n"
                  "\n"
                  "\n",
              parsed.summary);

    // A heading met again starts its areas afresh; both entries show them.
    const std::string twice = kHeader + "Alpha : Identify Controller\r\nAlpha : RIS Data Area\r\n" +
                              pair("Device Number", "1") + hexDump({0}) + "Alpha : Identify Controller\r\n";
    EXPECT_EQ(headerSummary("", "empty", "8.4.12.5", "2026-12-29 02:00:00") + "\nController List:\n\nAlpha\n\nAlpha\n\n\n",
              parse(twice).summary);
}

TEST(SavedReportParser, EventLogsAsJson)
{
    const Parsed parsed = parse(reportText());
    ASSERT_TRUE(parsed.accepted);
    EXPECT_EQ(R"({
  "RISData":
  {
    "MetaPropertyList":
    [
      { "ID" : "Application Name" , "Value" : "" },
      { "ID" : "Version" , "Value" : "empty" },
      { "ID" : "Diagnostic Module Version" , "Value" : "8.4.12.5" },
      { "ID" : "TORNVEX Version" , "Value" : "" },
      { "ID" : "Time Generated" , "Value" : "2026-12-29 02:00:00" }
    ],
    "ControllerList":
    [
      {
        "Name" : "Alpha",
        "EventLogs" :
           [
             {
               "NumEvents" : "3",
               "Devices" : "Port 1I Box 1 Bay 1,Port 1I Box 1 Bay 2",
               "Events" : 
                 [
                   {
                     "ID" : "Event 1",
                     "Timestamp" : "2026-12-29 01:02:03",
                     "Class" : "Hot Plug",
                     "Subclass" : "Physical Drive Change",
                     "Summary" : "Removed.",
                     "Detail" : "Physical drive number: 0x00. Configured drive flag: 0. Spare drive flag: 0. Big drive: 0x00000000. Enclosure Box: 00. Bay: 00"
                   },
                   {
                     "ID" : "Event 2",
                     "Timestamp" : "",
                     "Class" : "Physical Drive",
                     "Subclass" : "Drive State",
                     "Summary" : "Drive failed.",
                     "Detail" : "Physical drive number: 0x00. Failure Reason: 0x00. Configured drive flag: 0. Spare drive flag: 0. Big drive: 0x00000000. Enclosure bay: 00. Box: 00"
                   },
                   {
                     "ID" : "Event 3",
                     "Timestamp" : "7-01-02 00:00:00",
                     "Class" : "",
                     "Subclass" : "",
                     "Summary" : "",
                     "Detail" : ""
                   }
                 ]
             },
             {
               "NumEvents" : "0",
               "Devices" : "3",
               "Events" : 
                 [
                 ]
             }
           ]
      },
      {
        "Name" : "Beta"
      },
      {
        "Name" : "Gamma",
        "EventLogs" :
           [
             {
               "NumEvents" : "0",
               "Devices" : "",
               "Events" : 
                 [
                 ]
             }
           ]
      }
    ]
  }
}
)",
              parsed.json);
}

// python3's json module reads the event logs back, names and device
// lists holding a quotation mark, a backslash, control and non-UTF-8
// bytes as they stood in the report.
TEST(SavedReportParser, JsonReadBackByPython)
{
    const std::string name = "Q\"uo\\te\x01 \xe9";
    const std::string text = kHeader + name + " : Identify Controller\r\n" + name + " : RIS Data Area\r\n" +
                             pair("   Device Number", "a\"b\\c\x1f") + hexDump(risArea("S\"N", threeEvents())) +
                             "Plain : Identify Controller\r\n";
    const Parsed parsed = parse(text);
    ASSERT_TRUE(parsed.accepted);
    const std::string read = readByPython(parsed.json, R"PY(
for controller in data["RISData"]["ControllerList"]:
    out.write(ascii(controller["Name"]) + "\n")
    for area in controller.get("EventLogs", []):
        out.write(ascii(area["Devices"]) + " " + area["NumEvents"] + " " + ",".join(e["ID"] for e in area["Events"]) + "\n")
)PY");
    EXPECT_EQ("'Q\"uo\\\\te\\x01 \\xe9'\n'a\"b\\\\c\\x1f' 3 Event 1,Event 2,Event 3\n'Plain'\n", read);
}

} // namespace
