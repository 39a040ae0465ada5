// The two viewer pages as a browser shows them: the unpacked diagnostic
// report page opened from its file in headless Chromium, and the wear page
// served with its JSON over local HTTP, drawing its devices.
#include "common/streams/OutputStreamToBuffer.h"
#include "diaglib/SDLGlobals.h"
#include "diaglib/report/ReportViewerPages.h"
#include "diaglib/report/SDReportHelper.h"
#include "tests/diaglib/DecodedStructures.h"
#include "tests/diaglib/ReportTrees.h"
#include "tests/support/scripted/ScriptedDiagnosticDevices.h"
#include "tests/support/HeadlessChromium.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/SourcePath.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using namespace KVXSDL_PRIVATE;
using DiagLibTest::member;
using DiagLibTest::section;
using TestSupport::chromium;
using TestSupport::haveChromium;

// The classes in `text` that `pattern`'s first group names.
std::set<std::string> namesIn(const std::string& text, const std::string& pattern)
{
    // A set, so a class written on many rows counts once and the order of appearance does not
    // matter.
    std::set<std::string> names;
    // Kept in a variable because the iterators refer to the expression and do not copy it. The
    // pattern needs at least one group, since the loop reads group 1.
    const std::regex expression(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), expression); it != std::sregex_iterator(); ++it)
        names.insert((*it)[1].str());
    return names;
}

// The report page's style sheet styles the classes the HTML rendering
// writes, and the elements it writes them on: captions are header cells,
// alternate rows carry "altRowColor".
TEST(ReportViewerPage, StylesTheClassesTheRenderingWrites)
{
    const std::string rendering = DiagLibTest::rendered(DiagLibTest::smallReport(), KVXSDL::DIAG_OUTPUT_HTML, false) +
                                  DiagLibTest::rendered(DiagLibTest::smallReport(), KVXSDL::DIAG_OUTPUT_HTML, false);
    const std::string page(ReportViewerPage());
    // `substr` takes a length, hence the subtraction of the start. A page without "<style" would
    // make `substr` throw, which fails the test.
    const std::string style = page.substr(page.find("<style"), page.find("</style>") - page.find("<style"));
    const std::set<std::string> written = namesIn(rendering, "class=\"([A-Za-z]+)\"");
    // The exact set is pinned, so a class added to the rendering has to be added here and, by the
    // next check, to the style sheet.
    EXPECT_EQ((std::set<std::string>{"altRowColor", "captionRow", "dataTable", "nestedTable"}), written);
    // The pattern takes a dot followed by letters anywhere in the style sheet, not just in
    // selectors. A number such as 0.5em does not match, but a file name such as back.png would add
    // "png" to the set.
    EXPECT_EQ(written, namesIn(style, "\\.([A-Za-z]+)"));
    // The selectors below style cells inside a row of the class, so the class has to stand on the
    // row and the caption has to be a `th`.
    EXPECT_NE(std::string::npos, rendering.find("<tr class=\"captionRow\"><th"));
    EXPECT_NE(std::string::npos, style.find("tr.captionRow th {"));
    EXPECT_NE(std::string::npos, style.find("tr.altRowColor td {"));
}

// A report of two controllers, each with a drive, unpacked into the scratch
// folder.
class ViewerPages : public testing::Test {
protected:
    void SetUp() override
    {
        // `GTEST_SKIP` returns from `SetUp` and the test body is not run, but `TearDown` still is;
        // it must therefore work without the devices made below.
        if (!haveChromium())
            GTEST_SKIP() << "chromium is not installed (scripts/test installs it)";
        // The globals outlive a test, so they are reset before the new root goes in.
        SDLGlobals = _SDLGlobals();
        const auto root = tree.device({{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_MOD_ROOT"}});
        SDLGlobals.m_pRoot = root;
        for (const char* id : {"PSIM0001", "PSIM0002"}) {
            const auto controller = add(root, "ATTR_VALUE_TYPE_ARRAY_CONTROLLER", id,
                                        {{"ATTR_NAME_MARKETING_NAME", "Stellix A1"}},
                                        {section("IDENTIFY_CONTROLLER", {member("wBlockSize", "0x0200")})});
            // The drive's ID is its controller's with "-PD1" added, which gives the four IDs the
            // tests look for. The wear gauge's 0x61 is 97 in decimal.
            add(controller, "ATTR_VALUE_TYPE_PHYSICAL_DRIVE", std::string(id) + "-PD1",
                {{"ATTR_NAME_PORT", "1I"}, {"ATTR_NAME_BOX", "1"}, {"ATTR_NAME_BAY", "1"},
                 {"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS_SSD"}},
                {section("WENDLE_WEAR_GAUGE", {member("bUsageRemaining", "0x61")})});
        }
    }
    // Releases the global reference to the root before the fixture's `tree` is destroyed, since
    // members go after `TearDown`.
    void TearDown() override { SDLGlobals = _SDLGlobals(); }

    // `attributes` is taken by value because type and ID are written into it; they replace entries
    // of the same name from the caller. The new device is returned so that a further one can be
    // hung below it.
    Common::shared_ptr<Core::Device> add(const Common::shared_ptr<Core::Device>& parent, const std::string& type,
                                         const std::string& id, std::map<std::string, std::string> attributes,
                                         std::initializer_list<DiagLibTest::Composite> sections)
    {
        attributes["ATTR_NAME_TYPE"] = type;
        attributes["ATTR_NAME_UNIQUE_ID"] = id;
        const auto made = tree.device(attributes, {{"OPERATION_READ_DEVICE_DIAGNOSTIC_INFO",
                                                    Sim::ScriptedDiagnosticTree::diagnosticRead(type, sections)}});
        parent->receive(made);
        return made;
    }

    void unpackReport(bool ssdOnly)
    {
        SDReportHelper helper;
        // With an empty ID the report covers both controllers, as the checks for both sets of IDs
        // show.
        helper.GenerateReport("", false, ssdOnly, true, false, nullptr, nullptr);
        Common::OutputStreamToBuffer out;
        helper.GetCompleteReportContents(out);
        scratch.write("report.zip", out.buffer());
        // The archive is unpacked beside itself, so the pages and their data lie directly in the
        // scratch folder. A failed `ASSERT_EQ` leaves this function but not the test that called
        // it.
        ASSERT_EQ(0, std::system(("cd '" + scratch.path() + "' && unzip -q report.zip").c_str()));
    }

    Sim::ScriptedDiagnosticTree tree;
    TestSupport::ScratchDir scratch;
};

TEST_F(ViewerPages, ReportPageOpensFromItsFile)
{
    unpackReport(false);
    const std::string page = "file://" + scratch.path("KWTReport.htm");
    const std::string shot = scratch.path("page.png");
    // The page is loaded twice, here for a picture and below for its document; the picture's size
    // check guards against a missing or almost empty file.
    ASSERT_EQ(0, std::system((chromium(scratch, "shot") + " --window-size=1000,800 --screenshot='" + shot + "' '" +
                              page + "' >/dev/null 2>&1")
                                 .c_str()));
    EXPECT_GT(std::filesystem::file_size(shot), 1000u);
    const std::string dom = TestSupport::commandOutput(chromium(scratch, "dom") + " --dump-dom '" + page + "'");
    EXPECT_NE(std::string::npos, dom.find("id=\"KWT_CONTAINER_AREA\""));
    // The closing quote is part of the search, so "PSIM0001" is not found in the table of
    // "PSIM0001-PD1".
    for (const char* id : {"PSIM0001", "PSIM0002", "PSIM0001-PD1", "PSIM0002-PD1"})
        EXPECT_NE(std::string::npos, dom.find("<table id=\"" + std::string(id) + "\"")) << id;
    // The scripts ran: the container was sized to the window.
    EXPECT_NE(std::string::npos, dom.find("height: ")) << dom.substr(0, 2000);
}

TEST_F(ViewerPages, WearPageDrawsItsDevicesFromTheJson)
{
    unpackReport(true);
    const std::string portFile = scratch.path("port");
    const std::string server = (TestSupport::sourceFolderOf(__FILE__) / "scripts" / "serve_for.py").string();
    // The server runs in the background, so a result of 0 says that the shell started it, not that
    // it is listening. `timeout` ends it after 60 seconds even when the test stops early.
    ASSERT_EQ(0, std::system(("timeout 60 python3 '" + server + "' '" + scratch.path() + "' '" + portFile +
                              "' 30 >/dev/null 2>&1 &")
                                 .c_str()));
    std::string port;
    // Waits up to 200 times 50 ms, or 10 seconds, for the server to write its port. The file is
    // opened anew on each try because it may not exist yet.
    for (int tries = 0; tries < 200 && port.empty(); ++tries) {
        std::ifstream in(portFile);
        std::getline(in, port);
        if (port.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_FALSE(port.empty());
    // The virtual time budget gives the page 5000 ms of its own clock to fetch the JSON and draw
    // before the document is dumped.
    const std::string dom = TestSupport::commandOutput(chromium(scratch, "wear") + " --virtual-time-budget=5000 --dump-dom " +
                                   "http://127.0.0.1:" + port + "/WendleWearGaugeReport.htm");
    const std::string::size_type list = dom.find("id=\"WearDeviceList\"");
    ASSERT_NE(std::string::npos, list) << dom;
    // The search starts at the device list, so a cell earlier in the page does not count.
    for (const char* id : {"PSIM0001", "PSIM0002", "PSIM0001-PD1", "PSIM0002-PD1"})
        EXPECT_NE(std::string::npos, dom.find("<td>" + std::string(id) + "</td>", list)) << id;
    // No failure message was written.
    EXPECT_NE(std::string::npos, dom.find("<div id=\"WearReportMessage\"></div>"));
}

// Opened from the unpacked archive the browser refuses the page's request
// for its JSON, whether the file is there or not: the page says so and
// names what to open instead, not a parse error of the empty answer.
TEST_F(ViewerPages, WearPageOpenedFromAFileSaysWhatToOpenInstead)
{
    unpackReport(true);
    // The order matters: the second pass deletes the JSON and nothing puts it back.
    for (const bool withJson : {true, false}) {
        SCOPED_TRACE(withJson ? "beside its JSON" : "without its JSON");
        if (!withJson)
            std::filesystem::remove(scratch.path("WendleWearGaugeReport.json"));
        const std::string dom = TestSupport::commandOutput(chromium(scratch, withJson ? "file" : "alone") +
                                       " --virtual-time-budget=5000 --dump-dom 'file://" +
                                       scratch.path("WendleWearGaugeReport.htm") + "'");
        const std::string::size_type at =
            dom.find("<div id=\"WearReportMessage\">The wear report WendleWearGaugeReport.json cannot be shown: "
                     "the browser does not let a page opened from a file (file://) read");
        // On failure the last 600 characters are shown. The size is compared first because the
        // unsigned subtraction would wrap for a shorter document.
        ASSERT_NE(std::string::npos, at) << dom.substr(dom.size() > 600 ? dom.size() - 600 : 0);
        // Cut to the message element, so that the three checks below do not match text elsewhere
        // in the page, such as its scripts.
        const std::string message = dom.substr(at, dom.find("</div>", at) - at);
        EXPECT_NE(std::string::npos, message.find("Open WendleWearGaugeReport.txt")) << message;
        EXPECT_NE(std::string::npos, message.find("serve this folder over http")) << message;
        EXPECT_EQ(std::string::npos, message.find("JSON input")) << message;
    }
}

} // namespace
