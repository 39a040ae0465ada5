// Configuration XML in the form the object model's writer produces (one
// element per line, four blanks per level, "/>" for childless nodes,
// escaped values), read back the way the tree's element readers do it.
#include "RaidLib/text/SimpleXmlParser.h"
#include "RaidLib/text/XmlAttributeList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace RaidLibTest {
namespace {

const char* const SavedTree =
    "<System typeName=\"QorSystem\" attachmentType=\"none\">\n"
    "    <Controller typeName=\"QorAdapter\" attachmentType=\"none\" nexlorType=\"9\" "
    "controllerID=\"0\" name=\"Lab &quot;A&quot; &amp; B\">\n"
    "        <Array typeName=\"QorArray\" attachmentType=\"none\" nexlorType=\"9\" "
    "controllerID=\"0\" arrayID=\"0\" name=\"a&lt;1&gt;\">\n"
    "            <LogicalDrive typeName=\"QorBasicLogicalDrive\" attachmentType=\"none\" "
    "nexlorType=\"9\" controllerID=\"0\" logicalDriveID=\"1\" name=\"Tom&apos;s\" "
    "blocks=\"1953525168\"/>\n"
    "        </Array>\n"
    "    </Controller>\n"
    "</System>\n";

// One element as its reader collects it.
struct Element {
    std::string name;
    XmlAttributeList_C attributes{0, 1};
    std::vector<std::unique_ptr<Element>> children;
};

// Entered right after the call that delivered the start tag; consumes
// everything up to the element's own end.
std::unique_ptr<Element> readElement(SimpleXmlParser& parser)
{
    auto element = std::make_unique<Element>();
    element->name = parser.getTagName();
    if (parser.getAttrName() != nullptr)
        element->attributes.Append(parser.getAttrName(), parser.getAttrValue());
    if (parser.isTagEnd())
        return element;
    while (parser.parseNext()) {
        if (parser.isTagStart()) {
            element->children.push_back(readElement(parser));
            continue;
        }
        if (parser.isTagEnd() && element->name == parser.getTagName())
            break;
        if (parser.getAttrName() != nullptr)
            element->attributes.Append(parser.getAttrName(), parser.getAttrValue());
    }
    return element;
}

TEST(ConfigurationXml, ASavedTreeReadsBackElementByElement)
{
    std::string text = SavedTree;
    SimpleXmlParser parser(&text[0], text.size());
    ASSERT_TRUE(parser.parseNext());
    std::unique_ptr<Element> system = readElement(parser);
    EXPECT_FALSE(parser.parseNext()) << "nothing after the System element";

    EXPECT_EQ(system->name, "System");
    ASSERT_EQ(system->children.size(), 1u);
    const Element& controller = *system->children[0];
    EXPECT_EQ(controller.attributes.Count(), 5u);
    EXPECT_STREQ(controller.attributes.GetValue("typeName"), "QorAdapter");
    EXPECT_EQ(controller.attributes.GetULong("nexlorType"), 9u);
    EXPECT_STREQ(controller.attributes.GetValue("name"), "Lab \"A\" & B");
    ASSERT_EQ(controller.children.size(), 1u);
    const Element& array = *controller.children[0];
    EXPECT_STREQ(array.attributes.GetValue("name"), "a<1>");
    ASSERT_EQ(array.children.size(), 1u);
    const Element& drive = *array.children[0];
    EXPECT_EQ(drive.name, "LogicalDrive");
    EXPECT_EQ(drive.attributes.GetULong("logicalDriveID"), 1u);
    EXPECT_EQ(drive.attributes.GetU64("blocks"), 1953525168u);
    EXPECT_STREQ(drive.attributes.GetValue("name"), "Tom's");
    EXPECT_TRUE(drive.children.empty());
}

} // namespace
} // namespace RaidLibTest
