// Strict number parsing, device pairs, listing labels and text helpers.
#include "frontend/arguments/ArgumentHelpers.h"

#include <gtest/gtest.h>

#include <string>

TEST(ArgumentHelpers, NumbersAreDigitsOnlyAndFitIn32Bits)
{
    struct Case {
        const char* text;
        int32_t value;
    } cases[] = {
        {"12", 12}, {"0", 0}, {"007", 7}, {"2147483647", 2147483647},
        {"", INVALID}, {"-1", INVALID}, {"+1", INVALID}, {" 1", INVALID}, {"1 ", INVALID},
        {"0x1", INVALID}, {"2147483648", INVALID}, {"99999999999999999999", INVALID},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ascii2int(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(ascii2int(nullptr), INVALID);
}

TEST(ArgumentHelpers, HexNumbers)
{
    EXPECT_EQ(asciiHex2int("1f"), 31);
    EXPECT_EQ(asciiHex2int("1F"), 31);
    EXPECT_EQ(asciiHex2int("0x1f"), INVALID);
    EXPECT_EQ(asciiHex2int(""), INVALID);
    EXPECT_EQ(asciiHex2int("fffffffff"), INVALID);
    EXPECT_EQ(parseHexChar('g'), INVALID);
}

TEST(ArgumentHelpers, DevicePairsInOneOrTwoWords)
{
    struct Case {
        std::vector<std::string> words;
        int used;
        int32_t channel;
        int32_t device;
    } cases[] = {
        {{"0,5", "x"}, 1, 0, 5},
        {{"1", "7"}, 2, 1, 7},
        {{"0"}, -2, -9, -9},
        {{"0", "a"}, -1, -9, -9},
        {{"0,"}, -1, -9, -9},
        {{",3"}, -1, -9, -9},
        {{"a,3"}, -1, -9, -9},
    };
    for (const Case& c : cases) {
        std::vector<std::string> copy = c.words;
        std::vector<char*> words;
        for (std::string& w : copy)
            words.push_back(&w[0]);
        int32_t channel = -9, device = -9;
        EXPECT_EQ(getnextdevice(static_cast<int>(words.size()), words.data(), channel, device), c.used)
            << c.words[0];
        EXPECT_EQ(channel, c.channel);
        EXPECT_EQ(device, c.device);
        EXPECT_EQ(copy, c.words) << "the words are not changed";
    }
}

TEST(ArgumentHelpers, LabelsArePaddedAndCut)
{
    char buffer[45];
    EXPECT_EQ(std::string(getFormattedString(1, "Status", 45, buffer)), "   Status" + std::string(35, ' '));
    EXPECT_EQ(std::string(getFormattedString(0, "ABCDEFGHIJ", 5, buffer)), "ABCD");
    EXPECT_EQ(std::string(getFormattedString(20, "x", 45, buffer)), std::string(44, ' '));
    EXPECT_EQ(formattedLabel(2, "Lane").size(), 44u);
}

TEST(ArgumentHelpers, TextHelpers)
{
    char blanks[] = " \t\n ";
    trim(blanks);
    EXPECT_STREQ(blanks, "");
    char padded[] = "  name\t\n";
    trim(padded);
    EXPECT_STREQ(padded, "name");
    char mixed[] = "abC1z";
    toUpper(mixed);
    EXPECT_STREQ(mixed, "ABC1Z");
    EXPECT_STREQ(toLower(mixed), "abc1z");
    EXPECT_EQ(checkNameRange("ok name~"), 1);
    EXPECT_EQ(checkNameRange("tab\there"), INVALID);
    char token[8];
    strtoken("1,2,3", ",", token, sizeof token);
    EXPECT_STREQ(token, "1");
    strtoken("averylongword", ",", token, sizeof token);
    EXPECT_STREQ(token, "averylo");
    uint32_t lun = 0;
    EXPECT_EQ(devID2TL(0x00030005, lun), 5u);
    EXPECT_EQ(lun, 3u);
}
