/*
 * Checks the replacement of reserved XML characters by named references and the way back. A set of
 * bits chooses which characters are replaced, and decoding knows just the five named references,
 * leaving numeric or malformed ones as they stand. Decoding is tested both on strings and in place
 * on a character range, where the returned pointer marks the new end.
 */
#include "common/text/XmlEscape.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace XmlEscape;

TEST(XmlEscapeTest, EachReservedCharacterBecomesItsReferenceOnlyWhenItsSetAsksForIt)
{
    const struct {
        char c;
        Reserved bit;
        const char* reference;
    } cases[] = {
        {'&', Ampersand, "&amp;"}, {'<', LessThan, "&lt;"}, {'>', GreaterThan, "&gt;"},
        {'"', Quote, "&quot;"},    {'\'', Apostrophe, "&apos;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reference);
        ASSERT_NE(referenceOf(c.c), nullptr);
        EXPECT_STREQ(referenceOf(c.c), c.reference);
        EXPECT_STREQ(referenceOf(c.c, c.bit), c.reference);
        // With every other bit set and only its own cleared, the character must stay as it is.
        EXPECT_EQ(referenceOf(c.c, AllReserved & ~c.bit), nullptr);
        EXPECT_EQ(escaped(std::string("a") + c.c + "b"), std::string("a") + c.reference + "b");
        // Read back, the reference is the character again.
        EXPECT_EQ(unescaped(std::string("a") + c.reference + "b"), std::string("a") + c.c + "b");
    }
    EXPECT_EQ(referenceOf('a'), nullptr);
    EXPECT_EQ(referenceOf('\0'), nullptr);
    // An attribute in double quotes leaves the apostrophe and '>' as they are.
    EXPECT_EQ(escaped("<a href='x'>&\"", Ampersand | LessThan | Quote), "&lt;a href='x'>&amp;&quot;");
}

TEST(XmlEscapeTest, EscapedTextReadsBackAsWrittenWithEveryOtherByteKept)
{
    // The loop also puts in a zero byte, so both directions must go by the text's length and not
    // stop at a terminator.
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes += static_cast<char>(b);
    const std::string written = escaped(bytes);
    // The ampersand is left out of this search because the references themselves begin with it.
    EXPECT_EQ(written.find_first_of("<>\"'"), std::string::npos);
    EXPECT_EQ(unescaped(written), bytes);
    // An already escaped text is escaped again, not passed through.
    EXPECT_EQ(escaped("&amp;"), "&amp;amp;");
    EXPECT_EQ(unescaped("&amp;amp;"), "&amp;");
}

TEST(XmlEscapeTest, NumericReferencesAreWrittenInDecimalAndReadBackUntouched)
{
    EXPECT_EQ(numericReference(0), "&#0;");
    EXPECT_EQ(numericReference(160), "&#160;");
    EXPECT_EQ(numericReference(8217), "&#8217;");
    EXPECT_EQ(numericReference(0x10FFFF), "&#1114111;");
    // Even a numeric reference to the ampersand is not decoded.
    EXPECT_EQ(unescaped("&#38;&#x26;"), "&#38;&#x26;");
}

TEST(XmlEscapeTest, MalformedReferencesStayAsTheyAre)
{
    // A failed reference gives up only its own ampersand: in "&&lt;" the first one is kept and
    // decoding starts afresh at the second, giving "&<".
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"&", "&"},
        {"&&", "&&"},
        {"&amp", "&amp"},          // cut before the semicolon
        {"&AMP;", "&AMP;"},        // names are case-sensitive
        {"&am;p;", "&am;p;"},
        {"&nbsp;", "&nbsp;"},      // not one of the five
        {"& lt;", "& lt;"},
        {"&&lt;", "&<"},
        {"&lt;&gt", "<&gt"},
        {"a&quot", "a&quot"},
        {"&apos;&apos", "'&apos"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(unescaped(c.in), c.out) << c.in;
}

TEST(XmlEscapeTest, InPlaceDecodingStopsAtTheGivenEndAndReturnsTheNewOne)
{
    char text[] = "x&lt;y&amp;z&gt;";
    // Only the first nine bytes: "x&lt;y&am" - the cut reference stays.
    char* end = unescapeInPlace(text, text + 9);
    // The result is read up to the returned end, since the array still holds older bytes behind
    // it.
    EXPECT_EQ(std::string(text, end), "x<y&am");
    char whole[] = "&quot;&apos;";
    // The array's size includes the terminating zero, which the range must leave out.
    end = unescapeInPlace(whole, whole + sizeof whole - 1);
    EXPECT_EQ(std::string(whole, end), "\"'");
}

} // namespace
