// The XML table printer over small documents in the object model's form:
// headings indented by depth, dotted attribute labels and their values,
// closing and self-closing tags, the end of the scan, and names and values
// cut at their widths.
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/printers/XmlTablePrinter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string table(const std::string& document)
{
    std::FILE* out = std::tmpfile();
    printXML(document.c_str(), out);
    std::rewind(out);
    std::string text;
    for (int c; (c = std::fgetc(out)) != EOF;)
        text += static_cast<char>(c);
    std::fclose(out);
    return text;
}

std::string heading(int depth, const std::string& name)
{
    return "\n" + formattedLabel(depth, name, 40) + "\n";
}

// An attribute line at `depth`: 3 × depth + 3 blanks, the name (with its
// leading blank), a blank and dots to 49 characters, a blank and the value.
std::string attribute(int depth, const std::string& name, const std::string& value)
{
    std::string label = " " + name + " ";
    label.resize(49, '.');
    return std::string(static_cast<std::size_t>(depth) * 3 + 3, ' ') + label + " " + value + "\n";
}

} // namespace

TEST(XmlTablePrinter, PrintsElementsByDepthAndAttributesWithDottedLabels)
{
    struct Case {
        const char* name;
        std::string document;
        std::string expected;
    };
    const std::string longName(45, 'n');
    const Case cases[] = {
        {"one element, two attributes", "<System a=\"1\" bee=\"two\"/>",
         heading(1, "System") + attribute(1, "a", "1") + attribute(1, "bee", "two")},
        {"nested and closed", "<A x=\"1\"><B y=\"2\"/></A><C/>",
         heading(1, "A") + attribute(1, "x", "1") + heading(2, "B") + attribute(2, "y", "2") + heading(1, "C")},
        {"an empty value", "<A x=\"\"/>", heading(1, "A") + attribute(1, "x", "")},
        {"text between tags", "<A>text</A>", heading(1, "A")},
        {"a byte above the tilde ends the scan", std::string("<A x=\"1\"/>\x80<B/>"), heading(1, "A") + attribute(1, "x", "1")},
        {"an element name cut at 39", "<" + longName + "/>", heading(1, std::string(39, 'n'))},
        {"a value cut at 79", "<A x=\"" + std::string(90, 'v') + "\"/>",
         heading(1, "A") + attribute(1, "x", std::string(79, 'v'))},
        {"more closed than opened", "</A></B><C/>", heading(0, "C")},
        {"a document that breaks off", "<A x=\"1", heading(1, "A")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, table(c.document)) << c.name;
}

TEST(XmlTablePrinter, AnAttributeNameOf48CharactersHasNoDots)
{
    const std::string name(47, 'a'); // with its leading blank: 48 characters
    const std::string out = table("<A " + name + "=\"v\"/>");
    EXPECT_NE(std::string::npos, out.find("   " + formattedLabel(0, " " + name, 50) + " v\n")) << out;
    EXPECT_EQ(std::string::npos, out.find('.'));
}
