// The renderings of one small report tree, and of a report generated over
// simulated devices, against their golden listings; the XML and the wear
// JSON also through the readers of those formats.
#include "diaglib/SDLGlobals.h"
#include "diaglib/report/CReportGenerator.h"
#include "tests/diaglib/DecodedStructures.h"
#include "tests/diaglib/ReportTrees.h"
#include "tests/support/scripted/ScriptedDiagnosticDevices.h"
#include "tests/support/KeptOutput.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/SourcePath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using namespace KVXSDL_PRIVATE;
using namespace DiagLibTest;

std::string golden(const std::string& name)
{
    std::ifstream in(TestSupport::sourceFolderOf(__FILE__) / "goldens" / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The row alternation runs on over the whole process: the goldens show
// every row plain.
std::string plainRows(std::string html)
{
    const std::string alternate = "<tr class=\"altRowColor\">";
    for (std::size_t at = html.find(alternate); at != std::string::npos; at = html.find(alternate, at))
        html.replace(at, alternate.size(), "<tr>");
    return html;
}

void expectGolden(const std::string& name, const std::string& actual)
{
    const std::string expected = golden(name);
    EXPECT_EQ(expected, actual) << TestSupport::keptWhenDifferent(name, actual, expected);
}

// Whether the command accepts the file; the readers are part of the build
// environment (scripts/setup installs them).
bool accepted(const std::string& command, const std::string& file)
{
    return std::system((command + " '" + file + "' >/dev/null 2>&1").c_str()) == 0;
}

TEST(ReportRenderings, TheSmallTreeInEveryForm)
{
    smallReport();
    CReportGenerator generator;
    expectGolden("small.txt", generator.FormatReport(KVXSDL::DIAG_OUTPUT_TEXT));
    expectGolden("small.htm", plainRows(generator.FormatReport(KVXSDL::DIAG_OUTPUT_HTML)));
    expectGolden("small.xml", generator.FormatReport(KVXSDL::DIAG_OUTPUT_XML));
    EXPECT_EQ("", generator.FormatReport(KVXSDL::DIAG_OUTPUT_JSON));

    PropertyFactory::pRoot("KWTReport");
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KWTReport/>\r\n", generator.FormatReport(KVXSDL::DIAG_OUTPUT_XML));
    EXPECT_EQ("", generator.FormatReport(KVXSDL::DIAG_OUTPUT_TEXT));

    smallWearReport();
    generator.ssdOnly = true;
    expectGolden("wear.json", generator.FormatReport(KVXSDL::DIAG_OUTPUT_JSON));
    expectGolden("wear.txt", generator.FormatReport(KVXSDL::DIAG_OUTPUT_TEXT));
    EXPECT_EQ("", generator.FormatReport(KVXSDL::DIAG_OUTPUT_HTML));
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", generator.FormatReport(KVXSDL::DIAG_OUTPUT_XML));
    EXPECT_EQ("", generator.FormatReport(static_cast<KVXSDL::EDiagOutputType>(4)));
}

// Before any report the tree's root has no name: the XML is still a
// document a reader accepts.
TEST(ReportRenderings, TheXmlBeforeAnyReportIsAWellFormedEmptyReport)
{
    PropertyFactory::releaseRoot();
    CReportGenerator generator;
    const std::string xml = generator.FormatReport(KVXSDL::DIAG_OUTPUT_XML);
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KWTReport/>\r\n", xml);
    TestSupport::ScratchDir scratch;
    EXPECT_TRUE(accepted("xmllint --noout", scratch.write("empty.xml", xml))) << xml;
    EXPECT_EQ("", PropertyFactory::pRoot("")->name());
}

// Texts holding every byte a reader could refuse: markup characters, the
// presenter's 0x92, a control byte, a NUL inside a firmware name.
TEST(ReportRenderings, ReadersAcceptTheXmlAndTheJsonWhateverTheTextsHold)
{
    const std::string odd = "A&B <C> \"D\" it\x92s \x01 end\\";
    const std::string withNul = std::string("Stellix\0 A1 tail", 16);
    TestSupport::ScratchDir scratch;
    for (const std::string& name : {std::string("Stellix A1 in Slot 1"), odd, withNul}) {
        SCOPED_TRACE(name);
        CReportGenerator generator;
        smallReport(name);
        const std::string xml = generator.FormatReport(KVXSDL::DIAG_OUTPUT_XML);
        EXPECT_TRUE(accepted("xmllint --noout", scratch.write("report.xml", xml))) << xml;
        const std::string text = generator.FormatReport(KVXSDL::DIAG_OUTPUT_TEXT);
        const std::string html = generator.FormatReport(KVXSDL::DIAG_OUTPUT_HTML);
        // Nothing after the NUL is lost: the tail of the name is there.
        if (name == withNul) {
            for (const std::string* rendering : {&xml, &text, &html})
                EXPECT_NE(std::string::npos, rendering->find("Stellix A1 tail")) << *rendering;
        }

        PropertyPtr wear = smallWearReport();
        (*wear->beginChild())->AddAttribute("id", name);
        generator.ssdOnly = true;
        const std::string json = generator.FormatReport(KVXSDL::DIAG_OUTPUT_JSON);
        EXPECT_TRUE(accepted("python3 -c 'import json,sys; json.load(open(sys.argv[1], encoding=\"utf-8\"))'",
                             scratch.write("wear.json", json)))
            << json;
    }
}

// A controller with an array of two logical drives and four drives,
// generated from its simulated diagnostic reads and rendered.
TEST(ReportRenderings, AReportGeneratedOverSimulatedDevices)
{
    SDLGlobals = _SDLGlobals();
    Sim::ScriptedDiagnosticTree tree;
    const auto root = tree.device({{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_MOD_ROOT"}});
    SDLGlobals.m_pRoot = root;
    auto add = [&](const Common::shared_ptr<Core::Device>& parent, const std::string& type, const std::string& id,
                   std::map<std::string, std::string> attributes, std::initializer_list<Composite> sections) {
        attributes["ATTR_NAME_TYPE"] = type;
        attributes["ATTR_NAME_UNIQUE_ID"] = id;
        const auto made = tree.device(attributes, {{"OPERATION_READ_DEVICE_DIAGNOSTIC_INFO",
                                                   Sim::ScriptedDiagnosticTree::diagnosticRead(type, sections)}});
        parent->receive(made);
        return made;
    };
    const auto controller = add(root, "ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "PSIM0A1000",
                                {{"ATTR_NAME_MARKETING_NAME", "Stellix A1"}, {"ATTR_NAME_SLOT", "1"}},
                                {section("IDENTIFY_CONTROLLER", {member("wBlockSize", "0x0200"), member("bFirmware", "0x31 0x2e 0x30")})});
    // The drive in bay 2 is a solid-state one, with its wear gauge.
    const char* drives[][4] = {{"PD4", "2I", "1", "ATTR_VALUE_INTERFACE_SAS"},
                               {"PD2", "1I", "10", "ATTR_VALUE_INTERFACE_SAS"},
                               {"PD1", "1I", "2", "ATTR_VALUE_INTERFACE_SAS_SSD"},
                               {"PD3", "1E", "1", "ATTR_VALUE_INTERFACE_SAS"}};
    for (const auto& d : drives)
        add(controller, "ATTR_VALUE_TYPE_PHYSICAL_DRIVE", d[0],
            {{"ATTR_NAME_PORT", d[1]}, {"ATTR_NAME_BOX", "1"}, {"ATTR_NAME_BAY", d[2]}, {"ATTR_NAME_INTERFACE", d[3]}},
            {section("PHYSICAL_DRIVE_INFO", {member("dwTotalBlocks", "0x45dd2fb0")}),
             section("WENDLE_WEAR_GAUGE", {member("bUsageRemaining", "0x61")})});
    const auto array = add(controller, "ATTR_VALUE_TYPE_ARRAY", "A1", {{"ATTR_NAME_ARRAY_LABEL", "A"}, {"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS"}}, {});
    add(array, "ATTR_VALUE_TYPE_LOGICAL_DRIVE", "LD1", {{"ATTR_NAME_DRIVE_NUMBER", "0"}}, {});
    add(array, "ATTR_VALUE_TYPE_LOGICAL_DRIVE", "LD2", {{"ATTR_NAME_DRIVE_NUMBER", "1"}}, {});

    CReportGenerator generator;
    ASSERT_TRUE(generator.GenerateReport(nullptr, "", false, false));
    // The time of the generation is the one text that changes, and each
    // generation takes its own.
    std::string time;
    auto takeTime = [&] {
        time.clear();
        for (auto it = PropertyFactory::pRoot("")->beginChild(); it != PropertyFactory::pRoot("")->endChild(); ++it)
            if ((*it)->getAttribute("id") == "Time Generated")
                time = (*it)->getAttribute("value");
    };
    takeTime();
    ASSERT_FALSE(time.empty());
    auto timeless = [&](std::string text) {
        for (std::size_t at = text.find(time); at != std::string::npos; at = text.find(time, at))
            text.replace(at, time.size(), "TIME");
        return text;
    };
    expectGolden("generated.txt", timeless(generator.FormatReport(KVXSDL::DIAG_OUTPUT_TEXT)));
    expectGolden("generated.htm", timeless(plainRows(generator.FormatReport(KVXSDL::DIAG_OUTPUT_HTML))));
    const std::string xml = generator.FormatReport(KVXSDL::DIAG_OUTPUT_XML);
    expectGolden("generated.xml", timeless(xml));
    TestSupport::ScratchDir scratch;
    EXPECT_TRUE(accepted("xmllint --noout", scratch.write("generated.xml", xml)));

    ASSERT_TRUE(generator.GenerateReport(nullptr, "", false, true));
    takeTime();
    ASSERT_FALSE(time.empty());
    const std::string json = generator.FormatReport(KVXSDL::DIAG_OUTPUT_JSON);
    expectGolden("generated.json", timeless(json));
    EXPECT_TRUE(accepted("python3 -c 'import json,sys; json.load(open(sys.argv[1], encoding=\"utf-8\"))'",
                         scratch.write("generated.json", json)));
    SDLGlobals = _SDLGlobals();
}

} // namespace
