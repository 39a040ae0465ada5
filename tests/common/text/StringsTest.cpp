/*
 * Pins down three text helpers: a string type that compares and searches without regard to case, a
 * list packed into one delimited text, and numbers appended as digits to an existing string.
 * Searching and list parsing run from tables in which a row holds one input and its expected
 * results. The digit test takes the C library's own formatting as its reference, so no expected
 * digits are written by hand there.
 */
#include "common/text/CompoundList.h"
#include "common/text/DigitText.h"
#include "common/text/IString.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Common::istring;

TEST(IStringTest, ComparisonsIgnoreCase)
{
    EXPECT_TRUE(istring("ABC") == "abc");
    EXPECT_TRUE(std::string("abc") == istring("AbC"));
    EXPECT_TRUE(istring("abc") != "abcd");
    EXPECT_TRUE(istring("abc") != istring("abd"));
    // A null pointer counts as an empty text: it differs from "abc" here and equals the empty
    // string on the next line.
    EXPECT_FALSE(istring("abc") == static_cast<const char*>(nullptr));
    EXPECT_TRUE(istring() == static_cast<const char*>(nullptr));

    EXPECT_TRUE(istring("abc") < "ABD");
    EXPECT_FALSE(istring("abd") < istring("abc"));
    // A text that is a prefix of the other sorts first.
    EXPECT_TRUE(istring("ab") < std::string("abc"));
    EXPECT_FALSE(istring("ABC") < "abc");
    EXPECT_TRUE("a" < istring("B"));

    // Only five characters are compared, so the trailing '!' does not matter.
    EXPECT_EQ(Common::memicmp("HeLLo", "hello!", 5), 0);
    EXPECT_NE(Common::memicmp("hello", "help", 4), 0);
    EXPECT_LT(Common::stricmp("ab", "ABC"), 0);
    EXPECT_GT(Common::stricmp("abd", "ABC"), 0);
    EXPECT_EQ(Common::stricmp("Boot", "bOOT"), 0);
}

TEST(IStringTest, SearchesIgnoreCase)
{
    // As a backward start npos means "from the end"; as an expected result it means "not found".
    const istring::size_type none = istring::npos;
    struct Case {
        const char* content;
        const char* needle;
        istring::size_type forwardStart, forward;
        istring::size_type backwardStart, backward;
    };
    // The fourth row shows both starts at work: in "abca" a forward search from 1 skips the match
    // at 0 and finds 3, while a backward search from 2 skips 3 and finds 0. A backward start past
    // the end, like 99 in the last row, searches the whole text.
    const Case cases[] = {
        {"abc", "B", 0, 1, none, 1},
        {"abc", "B", 2, none, 0, none},
        {"abca", "A", 0, 0, none, 3},
        {"abca", "a", 1, 3, 2, 0},
        {"abc", "a", 0, 0, none, 0},
        {"abc", "abcd", 0, none, none, none},
        {"", "a", 0, none, 0, none},
        {"", "", 0, 0, none, 0},
        {"xEFIx", "efi", 2, none, 4, 1},
        {"boot.efi", "EFI", 0, 5, 99, 5},
    };
    for (const Case& c : cases) {
        istring s(c.content);
        EXPECT_EQ(s.find(c.needle, c.forwardStart), c.forward) << c.content << " / " << c.needle;
        EXPECT_EQ(s.rfind(c.needle, c.backwardStart), c.backward) << c.content << " / " << c.needle;
    }
    istring s("Partition");
    EXPECT_EQ(s.find('T'), 3u);
    EXPECT_EQ(s.rfind('T'), 5u);
    EXPECT_EQ(s.find(std::string("ITI")), 4u);
    EXPECT_EQ(s.find(istring("tion")), 5u);
    // The last argument limits the needle to "ti", so the "XX" is ignored and the search from 4
    // matches at 5.
    EXPECT_EQ(s.find("tiXX", 4, 2), 5u);
}

TEST(IStringTest, BuildingAndSlicing)
{
    istring s('x');
    EXPECT_EQ(static_cast<const std::string&>(s), "x");
    s = "Boot";
    s += std::string("0001");
    s += "-";
    s += istring("A");
    EXPECT_EQ(s.size(), 10u);
    EXPECT_TRUE(s == "BOOT0001-a");
    s = 'q';
    EXPECT_EQ(s.c_str(), std::string("q"));

    istring joined = istring("a") + "b";
    joined = "c" + joined;
    // The text grows from "ab" to "cab" to "dcabe", mixing both string types on either side of the
    // plus.
    joined = std::string("d") + joined + std::string("e");
    EXPECT_EQ(static_cast<const std::string&>(joined), "dcabe");

    // The escaped backslash is one character, so offset 4 is the 'B'.
    istring part("EFI\\BOOT", 4, 4);
    EXPECT_EQ(static_cast<const std::string&>(part), "BOOT");
    EXPECT_EQ(static_cast<const std::string&>(istring("abcdef", 3)), "abc");

    istring sub = part.substr(1, 2);
    EXPECT_TRUE(sub == "oo");
    // A start equal to the length gives an empty text; one past it, as with 5 here, throws.
    EXPECT_TRUE(part.substr(4).empty());
    try {
        part.substr(5);
        FAIL() << "no out-of-range error";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "basic_string::substr");
    }
    EXPECT_TRUE(part.replace(0, 1, "R") == "root");
}

std::vector<std::string> itemsOf(const Common::CompoundList& list)
{
    return std::vector<std::string>(list.begin(), list.end());
}

TEST(CompoundListTest, ParsesDelimitedTexts)
{
    struct Case {
        std::string text;
        bool duplicates;
        std::vector<std::string> items;
    };
    // Empty items count: "*-*" alone is two of them, which collapse into one when duplicates are
    // off. Without duplicates the first occurrence keeps its place. An incomplete delimiter, as in
    // "a*-b", is ordinary text.
    const Case cases[] = {
        {"", true, {}},
        {"a*-*b", true, {"a", "b"}},
        {"a*-*b*-*", true, {"a", "b", ""}},
        {"*-*", true, {"", ""}},
        {"*-*", false, {""}},
        {"x*-*y*-*x", false, {"x", "y"}},
        {"x*-*y*-*x", true, {"x", "y", "x"}},
        {"a*-**-*b", true, {"a", "", "b"}},
        {"single", true, {"single"}},
        {"a*-b", true, {"a*-b"}},
    };
    for (const Case& c : cases) {
        Common::CompoundList list(c.text, c.duplicates);
        EXPECT_EQ(itemsOf(list), c.items) << c.text;
        EXPECT_EQ(list.size(), c.items.size()) << c.text;
        // Only a list that keeps duplicates can give its text back: "x*-*y*-*x" read without them
        // has lost the last item.
        if (c.duplicates) {
            EXPECT_EQ(list.toString(), c.text) << c.text;
        }
    }
}

TEST(CompoundListTest, AddMergeRemoveAndText)
{
    Common::CompoundList unique(false);
    EXPECT_EQ(unique.size(), 0u);
    EXPECT_EQ(unique.toString(", "), "");
    unique.Add("a");
    unique.Add("b");
    unique.Add("a");
    EXPECT_TRUE(unique.contains("b"));
    // Items are matched with case, unlike the istring comparisons.
    EXPECT_FALSE(unique.contains("B"));
    EXPECT_EQ(unique.toString(", "), "a, b");
    // An empty separator falls back to the list's own delimiter.
    EXPECT_EQ(unique.toString(""), "a*-*b");
    EXPECT_EQ(std::string(COMPOUND_ATTRIBUTE_VALUE_DELIMITER), "*-*");

    unique.Merge("c*-*a*-*c");
    EXPECT_EQ(itemsOf(unique), (std::vector<std::string>{"a", "b", "c"}));

    Common::CompoundList repeated("a*-*b*-*a", true);
    repeated.Merge(Common::CompoundList("a", true));
    EXPECT_EQ(repeated.size(), 4u);
    // Removing takes out every occurrence, here all three of "a".
    repeated.Remove("a");
    EXPECT_EQ(itemsOf(repeated), (std::vector<std::string>{"b"}));
    // Items to remove that the list does not hold, like "z", are ignored.
    repeated.Remove(Common::CompoundList("z*-*b", false));
    EXPECT_EQ(repeated.size(), 0u);

    unique.Clear();
    EXPECT_EQ(unique.size(), 0u);
}

TEST(CompoundListTest, EqualityIgnoresOrder)
{
    EXPECT_TRUE(Common::CompoundList("a*-*b", false) == Common::CompoundList("b*-*a", false));
    EXPECT_FALSE(Common::CompoundList("a", false) == Common::CompoundList("a*-*b", false));
    EXPECT_TRUE(Common::CompoundList("a*-*c", false) != Common::CompoundList("a*-*b", false));
}

// The digits appended are printf's, at every width, and a text that
// reserved room for them is not grown past it.
TEST(DigitTextTest, AppendsPrintfDigitsWithinTheReservedRoom)
{
    // LLONG_MIN matters because its magnitude does not fit in a long long, so plain negation would
    // overflow.
    const long long values[] = {0, 7, -7, 12345, LLONG_MAX, LLONG_MIN};
    const int widths[] = {0, 1, 5, 21, 43, 44, 80};
    for (long long value : values) {
        for (int width : widths) {
            char expected[128];
            // The sign counts towards the width and the zeros follow it: -7 at width 5 gives
            // "-0007".
            std::snprintf(expected, sizeof expected, "at:%0*lld", width, value);
            std::string text = "at:";
            Common::appendDecimal(text, value, width);
            EXPECT_EQ(expected, text) << value << " width " << width;
            // A negative value is converted modulo 2^64, so -7 is expected as FFFFFFFFFFFFFFF9.
            std::snprintf(expected, sizeof expected, "at:%0*llX", width, static_cast<unsigned long long>(value));
            text = "at:";
            Common::appendHex(text, static_cast<unsigned long long>(value), width);
            EXPECT_EQ(expected, text) << value << " width " << width;
        }
    }
    std::string text(40, 'x');
    text.reserve(text.size() + 5);
    // reserve may round up, so the real capacity is noted rather than assumed to be 45.
    const std::size_t room = text.capacity();
    Common::appendDecimal(text, 65535);
    EXPECT_EQ(room, text.capacity());
    EXPECT_EQ(std::string(40, 'x') + "65535", text);
}

} // namespace
