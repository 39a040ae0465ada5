// The renderers' rules, case by case: the text frame and lines, the value
// wrapping, tables, skipped nodes, the HTML links, captions, rows and
// escaping, the XML elements and the wear JSON, and the escaping helpers.
#include "common/streams/DebugLogger.h"
#include "common/streams/OutputStreamToBuffer.h"
#include "diaglib/render/HtmlReport.h"
#include "diaglib/render/RenderEscaping.h"
#include "diaglib/render/TextReport.h"
#include "tests/diaglib/ReportTrees.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace KVXSDL_PRIVATE;
using namespace DiagLibTest;

template <class Render>
std::string into(Render render)
{
    Common::OutputStreamToBuffer out;
    render(out);
    return out.buffer();
}

std::string text(const PropertyPtr& node, unsigned depth = 0)
{
    return into([&](Common::OutputStream& out) { getTextReport(out, node, depth); });
}

std::string html(const PropertyPtr& node)
{
    return into([&](Common::OutputStream& out) { getHTML(out, node, 0); });
}

std::string spaces(std::size_t n) { return std::string(n, ' '); }

std::string words(int count)
{
    std::string joined;
    for (int i = 0; i < count; ++i)
        joined += (i ? " " : "") + std::string("abcde");
    return joined;
}

std::size_t occurrences(const std::string& haystack, const std::string& needle)
{
    std::size_t count = 0;
    for (std::size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1))
        ++count;
    return count;
}

TEST(TextRenderer, TheFrameSummarisesTheDevicesAndTheirMessages)
{
    const std::string empty = rendered(reportRoot("KWTReport", {}), KVXSDL::DIAG_OUTPUT_TEXT, false);
    EXPECT_NE(std::string::npos, empty.find("\r\nDevice Summary:\r\n\r\nNo supported controllers were detected.\r\n\r\n"));

    // Two devices without messages; a 20-character name.
    const PropertyPtr two = reportRoot("KWTReport", {device("C1", "Twenty Characters Ok", "ArrayController", {node("Errors", {})}),
                                                     device("H1", "Host Bus Adapter", "HBA")});
    const std::string summary = rendered(two, KVXSDL::DIAG_OUTPUT_TEXT, false);
    EXPECT_EQ(std::string::npos, summary.find("Consolidated"));
    EXPECT_NE(std::string::npos, summary.find("Report for Twenty Characters Ok\r\n" + std::string(31, '-') + "\r\n"));
    const std::string frame = rendered(two, KVXSDL::DIAG_OUTPUT_HTML, false);
    EXPECT_EQ(std::string::npos, frame.find("Consolidated"));
    EXPECT_NE(std::string::npos, frame.find("AddFilterToIcon(\"controllerIcon0\", \"images/ctrl20.png\""));
    EXPECT_NE(std::string::npos, frame.find("AddFilterToIcon(\"controllerIcon1\", \"images/vorndevice20.png\""));

    const std::string none = rendered(reportRoot("KWTReport", {}), KVXSDL::DIAG_OUTPUT_HTML, false);
    EXPECT_NE(std::string::npos, none.find("<tr><td colspan=\"2\" height=\"15px;\"></td></tr><tr class=\"captionRow\"><th colspan=\"2\">"
                                           "Top-Level Controller(s)</th></tr><tr><td colspan=\"2\">No supported controllers "
                                           "were detected</td></tr></table>"));
    // A root without children renders nothing.
    EXPECT_EQ("", rendered(makeProperty("KWTReport"), KVXSDL::DIAG_OUTPUT_TEXT, false));
    EXPECT_EQ("", rendered(makeProperty("KWTReport"), KVXSDL::DIAG_OUTPUT_HTML, false));
}

TEST(TextRenderer, NameAndValueLines)
{
    const std::string name37(37, 'n');
    struct Case {
        const char* what;
        PropertyPtr node;
        unsigned depth;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"depth 0", property("Time Generated", "T"), 0, "Time Generated" + spaces(26) + "T\r\n"},
        {"depth 1", property("Time Generated", "T"), 1, spaces(3) + "Time Generated" + spaces(23) + "T\r\n"},
        {"empty", property("Name", ""), 0, "Name" + spaces(36) + "empty\r\n"},
        {"meaning", property("Name", "V", "M"), 0, "Name" + spaces(36) + "M (V)\r\n"},
        {"37 bytes at depth 1", property(name37, words(21)), 1,
         spaces(3) + name37 + " " + words(19) + "\r\n" + spaces(41) + words(2) + "\r\n"},
        {"120 bytes", property("N", std::string(120, 'v')), 0, "N" + spaces(39) + std::string(120, 'v') + "\r\n"},
        {"179 bytes", property("N", words(30)), 0, "N" + spaces(39) + words(20) + "\r\n" + spaces(40) + words(10) + "\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.line, text(c.node, c.depth)) << c.what;
}

TEST(TextRenderer, ValuesWrapAtBlanksAndAPieceWithoutOneIsBrokenAtTheLineEnd)
{
    struct Case {
        const char* what;
        std::string value;
        unsigned long column;
        std::string written;
    };
    const std::string x130(130, 'x');
    const std::vector<Case> cases = {
        {"121 bytes", std::string(60, 'a') + " " + std::string(60, 'b'), 40,
         std::string(60, 'a') + "\r\n" + spaces(40) + std::string(60, 'b')},
        {"no blank", x130, 40, std::string(120, 'x') + "\r\n" + spaces(40) + std::string(10, 'x')},
        {"blank second", "a " + std::string(250, 'y'), 40,
         "a " + std::string(118, 'y') + "\r\n" + spaces(40) + std::string(120, 'y') + "\r\n" + spaces(40) +
             std::string(12, 'y')},
        {"column at the width", x130, 160, x130},
        {"column past the width", x130, 170, x130},
        {"empty", "", 40, ""},
        {"a blank left after the break", std::string(120, 'z') + " ", 40, std::string(120, 'z') + "\r\n" + spaces(41)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.written, into([&](Common::OutputStream& out) {
                      outputTextValueLine(out, c.value, "\r\n", c.column, 160);
                  })) << c.what;
}

TEST(TextRenderer, StructureTablesAlignTheirColumnsById)
{
    const PropertyPtr table = node("MetaPropertyStructure", {{"id", "Ports"}},
                                   {node("MetaStructure", {}, {cell("A", "1"), cell("B", "long value")}),
                                    node("MetaStructure", {}, {cell("A", "22"), cell("C", "3")})});
    EXPECT_EQ("   Ports" + spaces(32) + "A  B          C \r\n" +
                  spaces(40) + "-- ---------- - \r\n" +
                  spaces(40) + "1  long value   \r\n" +
                  spaces(40) + "22            3 \r\n\r\n",
              text(table, 1));
    EXPECT_EQ("Rows" + spaces(36) + "V\r\n" + spaces(40) + "\r\n",
              text(node("MetaPropertyStructure", {{"id", "Rows"}, {"value", "V"}})));
    EXPECT_EQ("Rows" + spaces(36) + "\r\n", text(node("MetaPropertyStructure", {{"id", "Rows"}})));
    EXPECT_EQ("", text(node("Errors", {})));
}

class SkippedNodes : public testing::Test {
protected:
    void SetUp() override
    {
        Common::DebugLogger::UnRegisterAllDebugOutputStreams();
        Common::DebugLogger::RegisterDebugOutputStream(Common::DebugLogger::CommandMask, log);
    }
    void TearDown() override { Common::DebugLogger::UnRegisterAllDebugOutputStreams(); }

    Common::shared_ptr<Common::OutputStreamToBuffer> log{new Common::OutputStreamToBuffer()};
};

TEST_F(SkippedNodes, AreLeftOutWithADebugLogLine)
{
    EXPECT_EQ("", text(node("Weird", {{"id", "x"}}, {property("Inside", "v")})));
    EXPECT_NE(std::string::npos, log->buffer().find("Plain text generator property name undefined: Weird"));

    PropertyPtr drive = device("PD1", "Drive", "PhysicalDrive",
                                     {node("MetaStructure", {{"id", "Physical Drive Info"}}, {property("Serial", "S1")}),
                                      node("MetaStructure", {{"id", "Identify Controller"}}, {property("Other", "O")}),
                                      node("Errors", {}, {message("PD1", "Drive", "Critical", "Failed")}),
                                      property("Direct", "D")});
    const PropertyPtr root = node("WendleWearGaugeReport", {}, {drive});
    log->Clear();
    const std::string wear = into([&](Common::OutputStream& out) { getSSDTextReport(out, drive, 0); });
    EXPECT_EQ("\r\nDrive : Physical Drive Info\r\n\r\n   Serial" + spaces(31) + "S1\r\n" + "Direct" + spaces(34) + "D\r\n", wear);
    EXPECT_EQ(1u, occurrences(log->buffer(), "undefined: MetaStructure"));
    EXPECT_EQ(1u, occurrences(log->buffer(), "undefined: Errors"));
}

TEST(HtmlRenderer, LinksCaptionsAndAttachedDevices)
{
    const PropertyPtr nested = device("E1", "Enclosure", "StorageEnclosure", {device("S1", "Processor", "SEP")});
    const PropertyPtr controller =
        device("C1", "Controller", "ArrayController",
               {device("D1", "Drive One", "PhysicalDrive"), device("D2", "Drive Two", "PhysicalDrive"), nested});
    const PropertyPtr root = node("KWTReport", {}, {controller});
    const std::string page = html(controller);
    EXPECT_NE(std::string::npos, page.find("<caption><a style=\"cursor:hand;cursor:pointer;\" title=\"Scroll to the top of the report\" "
                                           "onclick=\"ScrollToKWTReportTop();\">[ Top ]</a>&#160;&#8594;&#160;Controller</caption>"));
    EXPECT_NE(std::string::npos, page.find("ScrollToKWTReportDevice('C1');\">[ Controller ]</a>&#160;&#8594;&#160;Drive One</caption>"));
    EXPECT_NE(std::string::npos, page.find("<a style=\"cursor:hand;cursor:pointer;\">None<br/></a>"));
    EXPECT_EQ(1u, occurrences(page, "rowspan=\"3\">Attached Device(s):</td>"));
    EXPECT_EQ(1u, occurrences(page, "rowspan=\"1\">Attached Device(s):</td>"));
    EXPECT_NE(std::string::npos,
              page.find("onclick=\"ScrollToKWTReportDevice('E1');\">Enclosure</a><table style=\"margin-left:60px;border-collapse:collapse;\">"
                        "<tr><td style=\"border:none;padding:0px;\"><a style=\"cursor:hand;cursor:pointer;\" "
                        "onclick=\"ScrollToKWTReportDevice('S1');\">Processor</a></td></tr></table>"));
    EXPECT_EQ("", html(node("Errors", {}, {property("Not a message", "x")})));
    EXPECT_NE(std::string::npos, html(node("Errors", {}, {message("C1", "C", "Info", "Noted")}))
                                     .find(std::string(" src=\"") + severityIcon("Info") + "\"/>"));
}

// Each severity's icon is an image of its own carried in its address, so a
// message row shows it wherever the page is opened; critical and warning
// rows look different, and any other severity shows the informational one.
TEST(HtmlRenderer, SeverityIconsAreImagesOfTheirOwnInThePage)
{
    const std::string critical = severityIcon("Critical"), warning = severityIcon("Warning"),
                      info = severityIcon("Info");
    for (const std::string& icon : {critical, warning, info}) {
        EXPECT_EQ(0u, icon.find("data:image/svg+xml,%3Csvg")) << icon;
        // Nothing that would end the attribute or need escaping in it.
        EXPECT_EQ(std::string::npos, icon.find_first_of("\"<>& ")) << icon;
    }
    EXPECT_NE(critical, warning);
    EXPECT_NE(critical, info);
    EXPECT_NE(warning, info);
    EXPECT_NE(std::string::npos, critical.find("fill='%23c81e1e'"));
    EXPECT_NE(std::string::npos, warning.find("fill='%23f0a000'"));
    for (const char* other : {"", "Informational", "critical"})
        EXPECT_EQ(info, severityIcon(other)) << other;
}

TEST(HtmlRenderer, RowsAlternateAcrossRenderingsAndTheDumpShowsItsNote)
{
    const PropertyPtr section = node("MetaStructure", {{"id", "S"}},
                                     {property("A", "1"), property("RIS Hex Dump", "1f 00"), property("C", "3")});
    const std::string first = html(section);
    const std::string second = html(section);
    // Whether each property row, in order over both renderings, is an
    // alternate one: they alternate without a break between renderings.
    std::vector<bool> alternate;
    for (const std::string* page : {&first, &second})
        for (std::size_t at = page->find("<td width=\"20%\">"); at != std::string::npos;
             at = page->find("<td width=\"20%\">", at + 1))
            alternate.push_back(at >= 2 && page->compare(at - 2, 2, "\">") == 0);
    ASSERT_EQ(6u, alternate.size());
    for (std::size_t i = 1; i < alternate.size(); ++i)
        EXPECT_NE(alternate[i - 1], alternate[i]) << i;
    EXPECT_NE(std::string::npos, first.find(">Not displayed.  Note: The configuration metadata has been captured but it is too large "
                                            "to display in this application. A complete report, including the metadata, is "
                                            "available by clicking on the \"Save Report\" button below.</td></tr>"));
    EXPECT_EQ(std::string::npos, first.find("1f 00"));
}

TEST(HtmlRenderer, TreeTextsAreEscapedAndScriptArgumentsQuoted)
{
    const PropertyPtr controller = device("C'1\\", "A<B>&\"C\"", "ArrayController",
                                          {node("MetaStructure", {{"id", "S'x"}}, {property("P", "<v>&\"")})});
    const std::string page = html(controller);
    EXPECT_NE(std::string::npos, page.find("<table id=\"C'1\\\" border"));
    EXPECT_NE(std::string::npos, page.find("ScrollToKWTReportDeviceSection('C\\'1\\\\','S\\'x');"));
    EXPECT_NE(std::string::npos, page.find("A&lt;B&gt;&amp;&quot;C&quot;</caption>"));
    EXPECT_NE(std::string::npos, page.find("&lt;v&gt;&amp;&quot;</td>"));
    EXPECT_EQ(std::string::npos, page.find("<v>"));
}

// Whether `bytes` is well-formed UTF-8 (no overlong forms, surrogates or
// code points past U+10FFFF) without control characters but TAB, LF, CR.
bool validUtf8Text(const std::string& bytes)
{
    for (std::size_t i = 0; i < bytes.size();) {
        const unsigned char lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                           : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
        if (length == 0 || i + length > bytes.size())
            return false;
        if (length == 1 && lead < 32 && lead != '\t' && lead != '\n' && lead != '\r')
            return false;
        unsigned long code = length == 1 ? lead : lead & (0x7Fu >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = code << 6 | (next & 0x3Fu);
        }
        const unsigned long least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            return false;
        i += length;
    }
    return true;
}

// A firmware text with a Windows-1252 apostrophe, a control byte and a "<"
// in a page declared UTF-8: the page stays valid UTF-8, as the XML of the
// same report does, and gives the characters the XML gives.
TEST(HtmlRenderer, FirmwareBytesBecomeTheCharactersTheXmlGives)
{
    const std::string firmware = "Vendor\x92s \x01<note>";
    const PropertyPtr controller =
        device("C1", "Controller", "ArrayController", {node("MetaStructure", {{"id", "S"}}, {property("P", firmware)})});
    const std::string page = html(controller);
    EXPECT_TRUE(validUtf8Text(page));
    EXPECT_FALSE(validUtf8Text(firmware));
    EXPECT_NE(std::string::npos, page.find("Vendor&#8217;s &lt;note&gt;</td>"));
    EXPECT_EQ(Escape::xmlAttribute(firmware), "Vendor&#8217;s &lt;note>");
    EXPECT_EQ(Escape::htmlText("caf\xc3\xa9 \x81"), "caf\xc3\xa9 &#129;");
}

TEST(XmlRenderer, ElementsAttributesAndVariations)
{
    const PropertyPtr leaf = property("Id & more", "a<b \"q\"");
    const PropertyPtr section = node("MetaStructure", {{"id", "S"}, {"variation", "V"}}, {leaf});
    node("Device", {}, {section});
    EXPECT_EQ(spaces(6) + "<MetaProperty id=\"Id &amp; more\" value=\"a&lt;b &quot;q&quot;\"/>\r\n",
              rendered(leaf, KVXSDL::DIAG_OUTPUT_XML, false, 2));
    EXPECT_EQ("<MetaStructure id=\"S (V)\">\r\n   <MetaProperty id=\"Id &amp; more\" value=\"a&lt;b &quot;q&quot;\"/>\r\n"
              "</MetaStructure>\r\n",
              rendered(section, KVXSDL::DIAG_OUTPUT_XML, false, 0));
}

TEST(JsonRenderer, TheDeviceObjectAndTheChildlessRoot)
{
    const PropertyPtr drive = node("Device", {{"id", "PD1"}, {"marketingName", "Drive"}},
                                   {node("MetaStructure", {{"id", "Physical Drive Info"}}, {property("Serial", "S1")}),
                                    node("MetaStructure", {{"id", "Not Worn"}}, {property("X", "x")})});
    EXPECT_EQ("   {\r\n"
              "      \"id\" : \"PD1\",\r\n"
              "      \"marketingName\" : \"Drive\",\"PhysicalDriveInfo\" : [         {\r\n"
              "            \"id\" : \"Serial\",\r\n"
              "            \"value\" : \"S1\"\r\n"
              "         }]\r\n"
              "   }",
              into([&](Common::OutputStream& out) { drive->getDeviceContent(out, 0, 1); }));
    EXPECT_EQ("{ \r\n   \"WendleWearGaugeReport\" : \r\n   {\r\n   }\r\n}",
              rendered(makeProperty("WendleWearGaugeReport"), KVXSDL::DIAG_OUTPUT_JSON, true));
    EXPECT_EQ("   {\r\n\r\n   }", into([&](Common::OutputStream& out) { makeProperty("MetaProperty")->getMetaPropertyContent(out, 1); }));
    // Laid out on lines only with format 6.
    EXPECT_EQ(",\r\n   \"L\" : \r\n   [\r\n      {\r\n         \"id\" : \"Serial\",\r\n         \"value\" : \"S1\"\r\n      }\r\n   ]",
              into([&](Common::OutputStream& out) { (*drive->beginChild())->getMetaStructureContent(out, 6, 1, "L"); }));
}

TEST(RenderEscaping, EachFormEscapesWhatItsReadersNeed)
{
    struct Case {
        std::string (*escape)(const std::string&);
        std::string in;
        std::string out;
    };
    const std::vector<Case> cases = {
        {Escape::htmlText, "<a href=\"x\">&</a>", "&lt;a href=&quot;x&quot;&gt;&amp;&lt;/a&gt;"},
        {Escape::htmlText, std::string("a\0b", 3), "ab"},
        {Escape::scriptString, "it's \\ \"q\"", "it\\'s \\\\ &quot;q&quot;"},
        {Escape::plainText, std::string("a\0b\x92\x01", 5), "ab\x92\x01"},
        {Escape::xmlAttribute, "&<>\"'", "&amp;&lt;>&quot;'"},
        {Escape::xmlAttribute, "it\x92s", "it&#8217;s"},
        {Escape::xmlAttribute, std::string("a\x01\x1f\0b\tc\nd\re", 12), "ab\tc\nd\re"},
        {Escape::xmlAttribute, "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
        {Escape::xmlAttribute, "\xc3 \xe2\x82 \xed\xa0\x80 \xef\xbf\xbe \x81 \xff", "&#195; &#226;&#8218; &#237;&#160;&#8364; &#239;&#191;&#190; &#129; &#255;"},
        {Escape::jsonString, "\"\\/", "\\\"\\\\/"},
        {Escape::jsonString, std::string("\x01\x1f\0", 3), "\\u0001\\u001f\\u0000"},
        {Escape::jsonString, "it\x92s caf\xc3\xa9", "it\\u2019s caf\xc3\xa9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.out, c.escape(c.in)) << c.in;
}

} // namespace
