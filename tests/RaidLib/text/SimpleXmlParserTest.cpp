#include "RaidLib/text/SimpleXmlParser.h"
#include "RaidLib/text/XmlAttributeList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One token as text: its flags (S start, A attribute, E empty, / end), the
// tag name, and the attribute as name=value (name alone without a value).
std::string describe(const SimpleXmlParser& p)
{
    std::string out;
    if (p.isTagStart())
        out += 'S';
    if (p.isAttribute())
        out += 'A';
    if (p.isTagEmpty())
        out += 'E';
    if (p.isTagEnd())
        out += '/';
    out += ' ';
    out += p.getTagName() == nullptr ? "(null)" : p.getTagName();
    if (p.getAttrName() != nullptr) {
        out += ' ';
        out += p.getAttrName();
        if (p.getAttrValue() != nullptr)
            out += std::string("=") + p.getAttrValue();
    }
    return out;
}

// Every token of `xml` (parsed from a copy without a terminating NUL, so
// only the size bounds the scan).
std::vector<std::string> tokens(const std::string& xml)
{
    std::vector<char> text(xml.begin(), xml.end());
    SimpleXmlParser p(text.data(), text.size());
    std::vector<std::string> out;
    while (p.parseNext())
        out.push_back(describe(p));
    EXPECT_FALSE(p.parseNext()) << "an exhausted parser stays exhausted";
    return out;
}

struct TokenCase {
    const char* xml;
    std::vector<std::string> expected;
};

TEST(SimpleXmlParser, DeliversTokenSequences)
{
    const TokenCase cases[] = {
        {"", {}},
        {"just text, no tags", {}},
        {"<Array arrayID=\"1\" state='Optimal' flag><Chunk chunkID=\"0\"/></Array>",
         {"SA Array arrayID=1", "A Array state=Optimal", "A Array flag", "SA Chunk chunkID=0",
          "E/ Chunk", "/ Array"}},
        {"<Empty/>", {"SE/ Empty"}},
        {"<Empty />", {"SE/ Empty"}},
        {"<One a=\"1\"/>", {"SA One a=1", "E/ One"}},
        {"<T a = \"x y\"\n\tb=\"&amp;<>=\"></T>", {"SA T a=x y", "A T b=&<>=", "/ T"}},
        {"<T a=\"it's\" b='say \"hi\"'/>", {"SA T a=it's", "A T b=say \"hi\"", "E/ T"}},
        {"<A>text > with gt<B/>more</A>", {"S A", "SE/ B", "/ A"}},
        {"<A></A  junk here>after<B/>", {"S A", "/ A", "SE/ B"}},
        {"<A></B/C>", {"S A", "/ B/C"}},
    };
    for (const TokenCase& c : cases)
        EXPECT_EQ(tokens(c.xml), c.expected) << c.xml;
}

TEST(SimpleXmlParser, TruncatedTextsEndWithoutThrowing)
{
    const TokenCase cases[] = {
        {"<Contr", {}},
        {"<A b=\"unterminated", {"SA A b"}},
        {"<A b=", {"SA A b"}},
        {"<A bname", {}},
        {"<A></A", {"S A"}},
        {"<A/", {}},
        {"<", {}},
    };
    for (const TokenCase& c : cases)
        EXPECT_EQ(tokens(c.xml), c.expected) << c.xml;
}

// Values as the XML writer escapes them read back as they were written.
TEST(SimpleXmlParser, DecodesTheWritersReferencesInValues)
{
    const TokenCase cases[] = {
        {"<LogicalDrive name=\"Tom &amp; Jerry&apos;s &lt;raid&gt; &quot;x&quot;\"/>",
         {"SA LogicalDrive name=Tom & Jerry's <raid> \"x\"", "E/ LogicalDrive"}},
        {"<A v=\"&amp;lt;\"/>", {"SA A v=&lt;", "E/ A"}},
        {"<A v='&amp;&amp;'/>", {"SA A v=&&", "E/ A"}},
        {"<A v=\"AT&T &nbsp; &#38; &amp\"/>", {"SA A v=AT&T &nbsp; &#38; &amp", "E/ A"}},
        {"<A v=\"&am\" w=\"&gt\"/>", {"SA A v=&am", "A A w=&gt", "E/ A"}},
    };
    for (const TokenCase& c : cases)
        EXPECT_EQ(tokens(c.xml), c.expected) << c.xml;
}

TEST(SimpleXmlParser, MalformedTagsThrowWithByteAndOffset)
{
    struct Case {
        const char* xml;
        char ch;
        unsigned long offset;
    };
    const Case cases[] = {
        {"<A b=1/>", '1', 5},
        {"<A / >", '/', 3},
        {"<A b=\"1\" /x>", '/', 9},
        {"<a/b>", '/', 2},
    };
    for (const Case& c : cases) {
        std::string text = c.xml;
        SimpleXmlParser p(&text[0], text.size());
        try {
            while (p.parseNext()) {
            }
            ADD_FAILURE() << "no exception for " << c.xml;
        } catch (const SimpleXmlException& e) {
            EXPECT_EQ(e.ch, c.ch) << c.xml;
            EXPECT_EQ(e.offset, c.offset) << c.xml;
        }
    }
}

TEST(SimpleXmlParser, UnattachedAndInvalidatedParsersDeliverNothing)
{
    SimpleXmlParser idle;
    EXPECT_FALSE(idle.parseNext());

    std::string text = "<A/><B/>";
    SimpleXmlParser p(&text[0], text.size());
    ASSERT_TRUE(p.parseNext());
    p.invalidate();
    EXPECT_FALSE(p.parseNext());
    EXPECT_EQ(p.getTagName(), nullptr);
}

TEST(SimpleXmlParser, ConvertsTheCurrentValue)
{
    std::string text = "<A h=\"0x10\" H=\"0X10\" n=\"-12abc\" d=\"1.5e3\" e>";
    SimpleXmlParser p(&text[0], text.size());
    ASSERT_TRUE(p.parseNext());
    EXPECT_EQ(p.getULONG(), 16u);
    EXPECT_EQ(p.getULONGLONG(), 16u);
    ASSERT_TRUE(p.parseNext());
    EXPECT_EQ(p.getULONG(), 0u);
    ASSERT_TRUE(p.parseNext());
    EXPECT_EQ(p.getLONG(), -12);
    EXPECT_EQ(p.getLONGLONG(), -12);
    ASSERT_TRUE(p.parseNext());
    EXPECT_DOUBLE_EQ(p.getDOUBLE(), 1500.0);
    ASSERT_TRUE(p.parseNext());
    EXPECT_EQ(p.getAttrValue(), nullptr);
    EXPECT_EQ(p.getULONG(), 0u);
    EXPECT_DOUBLE_EQ(p.getDOUBLE(), 0.0);
}

// The list of an element collected the way the object readers do it.
class XmlAttributeListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        text = "<E h=\"0x10\" n=\" -7x\" u=\"42\" big=\"1.5e3\" neg=\"-3\" t=\"True\" "
               "y=\"yes\" one=\"1\" dup=\"first\" dup=\"second\" empty>";
        SimpleXmlParser p(&text[0], text.size());
        while (p.parseNext())
            list.Append(p.getAttrName(), p.getAttrValue());
    }
    std::string text;
    XmlAttributeList_C list{0, 1};
};

TEST_F(XmlAttributeListTest, ReadsValuesByName)
{
    EXPECT_EQ(list.Count(), 11u);
    EXPECT_EQ(list.GetULong("h"), 0u) << "the list reads base 10 only";
    EXPECT_EQ(list.GetLong("n"), -7);
    EXPECT_EQ(list.GetI64("n"), -7);
    EXPECT_EQ(list.GetULong("u"), 42u);
    EXPECT_EQ(list.GetU64("big"), 1500u);
    EXPECT_EQ(list.GetU64("neg"), 0u);
    EXPECT_TRUE(list.GetBool("t"));
    EXPECT_TRUE(list.GetBool("one"));
    EXPECT_FALSE(list.GetBool("y"));
    EXPECT_FALSE(list.GetBool("missing"));
    EXPECT_STREQ(list.GetValue("dup"), "first");
    EXPECT_STREQ(list.GetValue("empty"), "") << "an attribute without a value reads as empty";
    EXPECT_TRUE(list.Exists("empty"));
    EXPECT_FALSE(list.Exists("E")) << "names compare exactly";
    EXPECT_FALSE(list.Exists("T"));
    EXPECT_STREQ(list.GetValue("missing"), "");
    EXPECT_EQ(list.GetLong("missing"), 0);
    EXPECT_EQ(list.GetU64("missing"), 0u);
}

TEST_F(XmlAttributeListTest, ReadsValuesByIndex)
{
    EXPECT_STREQ(list.GetName(2UL), "u");
    EXPECT_EQ(list.GetULong(2UL), 42u);
    EXPECT_STREQ(list.GetValue(9UL), "second");
    EXPECT_EQ(list.GetName(11UL), nullptr);
    EXPECT_STREQ(list.GetValue(11UL), "");
    EXPECT_EQ(list.GetLong(11UL), 0);
    EXPECT_FALSE(list.GetBool(11UL));
}

TEST(XmlAttributeList, IgnoresNullNamesAndStoresNullValuesAsEmpty)
{
    XmlAttributeList_C list(0, 1);
    list.Append(nullptr, "x");
    list.Append("a", nullptr);
    EXPECT_EQ(list.Count(), 1u);
    EXPECT_STREQ(list.GetValue("a"), "");
    EXPECT_FALSE(list.Exists(nullptr));
    EXPECT_STREQ(list.GetValue(static_cast<const char*>(nullptr)), "");
}

TEST(XmlAttributeList, PresizingAvoidsGrowthWhileReading)
{
    XmlAttributeList_C list(0, 1);
    list.setInitElements(64);
    EXPECT_GE(list.Capacity(), 64u);
    const char* const names[] = {"a", "b", "c"};
    for (const char* name : names)
        list.Append(name, "v");
    EXPECT_GE(list.Capacity(), 64u);
    EXPECT_EQ(list.Count(), 3u);
}

}  // namespace
