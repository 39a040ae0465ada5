// The library's readings of its last generated report: a scripted
// controller whose configuration data holds a crafted RIS area, reported,
// rendered as text, parsed and written out as a summary and as JSON event
// logs that python3's json module reads; the readings leave the report as
// it was, a wear report gives no events, and nothing is written before the
// library is initialised.
#include "common/streams/OutputStreamToBuffer.h"
#include "diaglib/SDLGlobals.h"
#include "diaglib/SDLReportCalls.h"
#include "diaglib/SDLSavedReportCalls.h"
#include "tests/support/ByteListText.h"
#include "tests/diaglib/DecodedStructures.h"
#include "tests/diaglib/SavedReportArchives.h"
#include "tests/diaglib/SavedReportTexts.h"
#include "tests/support/scripted/ScriptedDiagnosticDevices.h"
#include "simulator/kernel/SimKernel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace KVXSDL_PRIVATE;
using DiagLibTest::member;
using DiagLibTest::section;
using SavedReportTest::Event;

// Follows crafted event records from a scripted controller's configuration data through a
// generated report to the text and JSON read from it. The fixture puts the controller under the
// global root, marks the library initialised and selects the device. Each test then begins a
// report and calls the readings through `render`; they take no report as argument and work on the
// last one held in the global state. That state outlives a test, so it is reset before and after
// each.
std::vector<Event> crafted()
{
    Event inserted;
    inserted.eventClass = 1; // hot plug, physical drive change
    // The year stands in the upper 16 bits, then a byte each for month and day: 2026, 12 and 29
    // give 0x07EA0C1D.
    inserted.date = 2026u << 16 | 12u << 8 | 29u;
    // Seconds since midnight: 7200 + 300 + 9 = 7509, read back as 02:05:09.
    inserted.time = 2 * 3600 + 5 * 60 + 9;
    Event state = inserted;
    state.eventClass = 4; // physical drive state
    // A day has 86400 seconds, so this is no time of day and the event is expected with an empty
    // timestamp, although its date is valid.
    state.time = 90000;   // no time stamp
    return {inserted, state};
}

std::string render(void (*reading)(Common::OutputStream&))
{
    Common::OutputStreamToBuffer out;
    reading(out);
    return out.buffer();
}

class SavedReportReadings : public testing::Test {
protected:
    void SetUp() override
    {
        SDLGlobals = _SDLGlobals();
        const Common::shared_ptr<Core::Device> root = tree.device({{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_MOD_ROOT"}});
        const std::string type = "ATTR_VALUE_TYPE_ARRAY_CONTROLLER";
        root->receive(tree.device(
            {{"ATTR_NAME_TYPE", type}, {"ATTR_NAME_UNIQUE_ID", "PSIM0001"}, {"ATTR_NAME_MARKETING_NAME", "Stellix A1"}},
            {{"OPERATION_READ_DEVICE_DIAGNOSTIC_INFO",
              Sim::ScriptedDiagnosticTree::diagnosticRead(
                  type, {section("IDENTIFY_CONTROLLER", {member("wBlockSize", "0x0200")})})},
             {"OPERATION_READ_CONFIGURATION_DATA",
              Sim::ScriptedDiagnosticTree::diagnosticRead(
                  type, {section("CONFIGURATION_DATA",
                                 {member("wDeviceNumber", "0x0001"), member("sRISSignature", "ZKSA_RIS"),
                                  member("bBuffer", TestSupport::byteListText(SavedReportTest::risArea("  SRL0001\0", crafted(), 1)))})})}}));
        SDLGlobals.m_pRoot = root;
        // Set by hand, since no start-up call is made here; without it the readings write nothing.
        SDLGlobals.m_initialized = true;
        // The same unique ID as the controller above.
        SDLGlobals.m_selectedDevices.push_back("PSIM0001");
    }
    void TearDown() override { SDLGlobals = _SDLGlobals(); }

    Sim::Environment sim;
    Sim::ScriptedDiagnosticTree tree;
};

TEST_F(SavedReportReadings, EventsOfTheCraftedAreaThroughTheLastReport)
{
    ASSERT_TRUE(KVXSDL::SDLBeginKWTReport(false, nullptr, nullptr));
    const std::string logs = render(KVXSDL::SDLGetRISLogs);
    ASSERT_FALSE(logs.empty());
    // Reading again gives the same text, so a reading neither uses up nor alters the report.
    EXPECT_EQ(logs, render(KVXSDL::SDLGetRISLogs));

    // The script joins the fields as strings. A count written as a JSON number would raise an
    // error in python3 and come back as "python3 failed".
    const std::string read = SavedReportTest::readByPython(logs, R"PY(
for controller in data["RISData"]["ControllerList"]:
    out.write(controller["Name"] + "\n")
    for area in controller.get("EventLogs", []):
        out.write(area["NumEvents"] + "\n")
        for event in area["Events"]:
            out.write("|".join([event["ID"], event["Timestamp"], event["Class"], event["Subclass"]]) + "\n")
)PY");
    EXPECT_EQ("Stellix A1\n2\nEvent 1|2026-12-29 02:05:09|Hot Plug|Physical Drive Change\n"
              "Event 2||Physical Drive|Drive State\n",
              read);

    // The time of generation differs between runs, so the summary is compared in two parts, up to
    // that time and from behind it.
    const std::string summary = render(KVXSDL::SDLGetRISInfo);
    const std::string head = "Application Name : \nVersion : empty\nDiagnostic Module Version : 8.4.12.5\nTime Generated : ";
    EXPECT_EQ(head, summary.substr(0, head.size()));
    const std::string tail =
        "\n\nController List:\n\nStellix A1\nDevice(s)               : 0x0001\nController Serial Number: SRL0001\n\n\n";
    // Needed before the subtraction below, which would wrap for a shorter summary.
    ASSERT_GT(summary.size(), tail.size());
    EXPECT_EQ(tail, summary.substr(summary.size() - tail.size()));
}

TEST_F(SavedReportReadings, AWearReportGivesNoEvents)
{
    ASSERT_TRUE(KVXSDL::SDLBeginSSDReport(false, nullptr, nullptr));
    // The first test finds two events for this same controller, so their absence here comes from
    // the kind of report.
    EXPECT_EQ(std::string::npos, render(KVXSDL::SDLGetRISLogs).find("\"ID\" : \"Event "));
    EXPECT_EQ(std::string::npos, render(KVXSDL::SDLGetRISInfo).find("Controller Serial Number"));
}

TEST_F(SavedReportReadings, NothingBeforeTheLibraryStarts)
{
    // A report is generated first, so the empty results are due to the flag and not to a lack of
    // data.
    ASSERT_TRUE(KVXSDL::SDLBeginKWTReport(false, nullptr, nullptr));
    SDLGlobals.m_initialized = false;
    EXPECT_EQ("", render(KVXSDL::SDLGetRISLogs));
    EXPECT_EQ("", render(KVXSDL::SDLGetRISInfo));
}

} // namespace
