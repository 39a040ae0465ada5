/*
 * Pins the text and number conversions to literal results, with many cases at the edges: empty or
 * null input, odd lengths, foreign characters and values too wide for the target. The parsers
 * treat bad text differently, so one cannot stand in for another: toNumber reads forward and
 * stops, hexStringToInt reads backward from the end, xtoi returns a code, and ipToNumber returns
 * false but may already have written. The byte-order results hold on a little-endian host.
 */
#include "common/text/Conversion.h"
#include "tests/support/FreedSecretScan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

TEST(ConversionTest, ToNumberSkipsBlanksTakesOneSignAndWrapsInTheTargetWidth)
{
    EXPECT_EQ(Conversion::toNumber<int>(" -12abc"), -12);
    EXPECT_EQ(Conversion::toNumber<int>("+7"), 7);
    EXPECT_EQ(Conversion::toNumber<int>("abc"), 0);
    EXPECT_EQ(Conversion::toNumber<int>(""), 0);
    EXPECT_EQ(Conversion::toNumber<int>("+-5"), 0);
    EXPECT_EQ(Conversion::toNumber<int>("\t\n 42 7"), 42);
    // Overflow wraps instead of failing: 300 - 256 = 44, and in 16 bits -1 becomes 65535.
    EXPECT_EQ(Conversion::toNumber<unsigned char>("300"), 44);
    EXPECT_EQ(Conversion::toNumber<unsigned short>("-1"), 65535);
    EXPECT_EQ(Conversion::toNumber<unsigned int>("4294967296"), 0u);
    EXPECT_EQ(Conversion::toNumber<int>("2147483648"), -2147483647 - 1);
    EXPECT_EQ(Conversion::toNumber<unsigned long long>("18446744073709551615"), 18446744073709551615ull);
    EXPECT_EQ(Conversion::toNumber<unsigned long>("-0"), 0ul);

    // The starting 99 shows that a text without digits still writes 0 to the target; 65537 then
    // wraps to 1.
    unsigned short word = 99;
    Conversion::toNumber<unsigned short>(word, "x");
    EXPECT_EQ(word, 0);
    Conversion::toNumber(word, "65537");
    EXPECT_EQ(word, 1);

    EXPECT_FLOAT_EQ(Conversion::toNumber<float>(" 2.5e1xyz"), 25.0f);
    EXPECT_DOUBLE_EQ(Conversion::toNumber<double>("nothing"), 0.0);

    EXPECT_EQ(Common::toQWord("12345678901"), 12345678901ull);
    EXPECT_EQ(Common::toDWord("70000"), 70000u);
    EXPECT_EQ(Common::toWord("70000"), 70000 % 65536);
    EXPECT_EQ(Common::toByte(""), 0);
}

TEST(ConversionTest, TrimDropsSpaceAndZeroBytesAtTheEndsOnly)
{
    EXPECT_EQ(Common::TrimRight("ab \t\n"), "ab");
    EXPECT_EQ(Common::TrimLeft(" \r\vab c "), "ab c ");
    EXPECT_EQ(Common::Trim("    "), "");
    EXPECT_EQ(Common::Trim(""), "");
    // The explicit length 7 is needed because a plain literal would end at its first zero byte.
    // The zero between a and b is kept, as it is not at an end.
    EXPECT_EQ(Common::Trim(std::string("\0 a\0b \0", 7)), std::string("a\0b", 3));
    EXPECT_TRUE(Common::IsTrimmable('\0'));
    EXPECT_TRUE(Common::IsWhiteSpace('\r'));
    EXPECT_FALSE(Common::IsWhiteSpace('\v'));
    EXPECT_EQ(Common::LowerCase("AbC-9\xC4"), "abc-9\xC4");
    EXPECT_EQ(Common::UpperCase("aBc-9"), "ABC-9");
    EXPECT_EQ(Common::moduleName(), "application.exe");
}

// Trimming a secret makes one copy, the result its caller wipes: nothing
// freed on the way holds the text.
TEST(ConversionTest, TrimFreesNoCopyOfItsText)
{
    if (!TestSupport::FreedSecretScan::available())
        GTEST_SKIP() << "needs a sanitizer's allocator hooks";
    const std::string secret = "Wq5%trimmed-secret-text";
    const std::string padded = "  \t" + secret + " \n";
    TestSupport::FreedSecretScan scan({secret});
    std::string trimmed = Common::Trim(padded);
    EXPECT_EQ(trimmed, secret);
    // Does the caller's wiping: the result holds the text itself, and unwiped it could be counted
    // when its memory is freed.
    std::fill(trimmed.begin(), trimmed.end(), '\0');
    trimmed = std::string();
    EXPECT_EQ(0u, scan.found());
}

TEST(ConversionTest, DecimalAndHexadecimalTexts)
{
    EXPECT_EQ(Conversion::toString(static_cast<unsigned char>(255)), "255");
    EXPECT_EQ(Conversion::toString(4294967295u), "4294967295");

    Common::shared_ptr<int> number(new int(5));
    Common::shared_ptr<int> second = number;
    char expected[48];
    // The text is the address in hexadecimal and the number of owners, 2 here because second
    // shares the pointer.
    std::snprintf(expected, sizeof expected, "%llx:2",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(number.get())));
    EXPECT_EQ(Conversion::toString(number), expected);
    EXPECT_EQ(Conversion::toString(Common::shared_ptr<int>()), "0:1");

    // Each byte gives two digits, leading zeros kept: 2571 = 10 * 256 + 11, so 0A and 0B.
    EXPECT_EQ(Conversion::hexToString(static_cast<unsigned short>(2571)), "0A0B");
    EXPECT_EQ(Conversion::hexToString(static_cast<char>(-1)), "FF");
    EXPECT_EQ(Conversion::hexToString(static_cast<unsigned char>(7)), "07");
    EXPECT_EQ(Conversion::hexToString(-2), "FFFFFFFE");
    EXPECT_EQ(Conversion::hexToString(0xABCDu), "0000ABCD");
    EXPECT_EQ(Conversion::hexToString(0x0123456789ABCDEFull), "0123456789ABCDEF");

    const unsigned char bytes[] = {1, 2, 0xAB};
    EXPECT_EQ(Conversion::arrayToString(bytes, 2, ":"), "01:02");
    EXPECT_EQ(Conversion::arrayToString(bytes, 3, ""), "0102AB");
    EXPECT_EQ(Conversion::arrayToString(bytes, 1, " "), "01");
    EXPECT_EQ(Conversion::arrayToString(bytes, 0, ":"), "");
    EXPECT_EQ(Conversion::arrayToString(static_cast<const unsigned char*>(nullptr), 3, ":"), "");
    const unsigned short words[] = {0x1234, 0x00FF};
    EXPECT_EQ(Conversion::arrayToString(words, 2, "-"), "1234-00FF");
}

TEST(ConversionTest, HexStringToIntReadsFromTheEnd)
{
    // Digits are taken from the last character backward until a foreign one or until the type is
    // full. 12G4 stops at G and gives 4; 123456789 keeps its last eight digits; 0x1A stops at x
    // and gives 26.
    struct Case {
        const char* text;
        unsigned int value;
    } cases[] = {
        {"0x1A", 26},      {"zz12", 18}, {"12G4", 4}, {"123456789", 0x23456789},
        {"0x", 0},         {"X1f", 31},  {"", 0},     {"x", 0},
        {"0XfFfFfFfF", 0xFFFFFFFF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Conversion::hexStringToInt<unsigned int>(c.text), c.value) << c.text;

    EXPECT_EQ(Conversion::hexStringToInt<unsigned short>("12345"), 0x2345);
    EXPECT_EQ(Conversion::hexStringToInt<unsigned long long>("0x123456789abcdef01"), 0x23456789ABCDEF01ull);
    EXPECT_EQ(Conversion::hexStringToByte("123"), 35);
    EXPECT_EQ(Conversion::hexStringToByte("1g"), 0);
}

TEST(ConversionTest, XtoiReportsEmptyLongAndBadTexts)
{
    // Codes 1 (empty) and 2 (more than eight characters) leave the value alone, but 4 (bad
    // character) still writes what was read from the end: g12 gives 0x12, while 12g stops at once
    // and gives 0.
    struct Case {
        std::string text;
        int code;
        unsigned int value; // 77: left as it was
    } cases[] = {
        {"", 1, 77},
        {"123456789", 2, 77},
        {"ff", 0, 255},
        {"12g", 4, 0},
        {"g12", 4, 0x12},
        {"DEADBEEF", 0, 0xDEADBEEF},
        {std::string("a\0zzzzzzzzz", 11), 0, 10}, // length up to the first zero byte
    };
    for (const Case& c : cases) {
        unsigned int value = 77;
        EXPECT_EQ(Conversion::xtoi(c.text, value), c.code) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(ConversionTest, StringToArrayInPairs)
{
    // An odd last digit becomes a byte of its own here, 1 giving 0x01; the buffer form below drops
    // it.
    EXPECT_EQ(Conversion::stringToArray("0aFF1"), std::string("\x0a\xff\x01", 3));
    EXPECT_EQ(Conversion::stringToArray(""), "");

    unsigned char buffer[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    Conversion::stringToArray<unsigned char>("A1b2C", buffer, sizeof buffer);
    EXPECT_EQ(buffer[0], 0xA1);
    EXPECT_EQ(buffer[1], 0xB2);
    EXPECT_EQ(buffer[2], 0xEE) << "an odd last character is not written";
    Conversion::stringToArray<unsigned char>("010203040506", buffer, 3);
    EXPECT_EQ(buffer[2], 3);
    EXPECT_EQ(buffer[3], 0xEE) << "no more than the given size";
    Conversion::stringToArray<unsigned char>("0102", static_cast<unsigned char*>(nullptr), 2);
}

TEST(ConversionTest, VersionDateAddressAndMacTexts)
{
    const unsigned char version[] = {'1', '.', '0', '5', ' ', 'B'};
    EXPECT_EQ(Conversion::hexToVersion(version, sizeof version), "1.05");
    EXPECT_EQ(Conversion::hexToVersion(version, 0), "");

    // The year is high byte first: 7 * 256 + 223 = 2015.
    const unsigned char date[] = {7, 223, 12, 5};
    EXPECT_EQ(Conversion::dateToString(date), "2015-12-05");
    EXPECT_EQ(Conversion::dateToString(0x07D0010Au), "2000-01-10");
    // Fields are not range-checked, and the year is not padded: month 0xFF comes out as 255.
    EXPECT_EQ(Conversion::dateToString(0x0001FF0Au), "1-255-10");

    const unsigned char ip[] = {192, 168, 0, 1};
    EXPECT_EQ(Conversion::toIpV4String(ip), "192.168.0.1");
    EXPECT_EQ(Conversion::toIpV4String(0x0100A8C0u), "192.168.0.1");

    unsigned char out[4] = {9, 9, 9, 9};
    EXPECT_TRUE(Conversion::ipToNumber(out, "10.1.2.255"));
    EXPECT_EQ(std::memcmp(out, "\x0a\x01\x02\xff", 4), 0);
    EXPECT_FALSE(Conversion::ipToNumber(out, "10.0.0.256"));
    // A refused address still changes the output: the last byte was 255 from the call before and
    // is now 0. Callers must go by the return value.
    EXPECT_EQ(std::memcmp(out, "\x0a\x00\x00\x00", 4), 0);
    EXPECT_FALSE(Conversion::ipToNumber(out, "1.2.3"));
    EXPECT_FALSE(Conversion::ipToNumber(out, "1.-2.3.4"));

    const unsigned char mac[] = {0, 17, 34, 170, 187, 204};
    EXPECT_EQ(Conversion::MacToString(mac), "00:11:22:AA:BB:CC");

    // Null fields give nothing rather than a crash.
    EXPECT_EQ(Conversion::MacToString(nullptr), "");
    EXPECT_EQ(Conversion::dateToString(static_cast<const unsigned char*>(nullptr)), "");
    EXPECT_EQ(Conversion::toIpV4String(static_cast<const unsigned char*>(nullptr)), "");
    EXPECT_FALSE(Conversion::ipToNumber(nullptr, "1.2.3.4"));
}

TEST(ConversionTest, PercentageIndexAndLeastCommonMultiple)
{
    // Rounds to the nearest multiple of 5: 12 goes down to 10, 13 up to 15. Values above 100 are
    // rounded too, and 253 to 255 all give 255, so the rounding must not overflow the byte.
    const unsigned char in[] = {12, 13, 100, 0, 1, 4, 253, 254, 255};
    const unsigned char out[] = {10, 15, 100, 0, 0, 5, 255, 255, 255};
    for (unsigned i = 0; i < sizeof in; ++i)
        EXPECT_EQ(Conversion::clampPercentage(in[i]), out[i]) << int(in[i]);

    // The end of the range, 4 here, means not found. The null entry is skipped, a null wanted text
    // does not match it, and case counts.
    const char* const names[] = {"alpha", nullptr, "beta", "Beta"};
    EXPECT_EQ(Conversion::stringToIndex(names, names + 4, "Beta"), 3ul);
    EXPECT_EQ(Conversion::stringToIndex(names, names + 4, std::string("beta")), 2ul);
    EXPECT_EQ(Conversion::stringToIndex(names, names + 4, "gamma"), 4ul);
    EXPECT_EQ(Conversion::stringToIndex(names, names + 4, static_cast<const char*>(nullptr)), 4ul);

    // A zero operand is passed over, so the other is the answer, or 1 when both are zero.
    EXPECT_EQ(Conversion::LCM<unsigned int>(0, 0), 1u);
    EXPECT_EQ(Conversion::LCM<unsigned int>(0, 9), 9u);
    EXPECT_EQ(Conversion::LCM<unsigned int>(9, 0), 9u);
    EXPECT_EQ(Conversion::LCM<unsigned int>(4, 6), 12u);
    EXPECT_EQ(Conversion::LCM<unsigned int>(7, 7), 7u);
    // Multiplying first would overflow 64 bits, so the common factor 1 << 32 has to be divided out
    // before.
    EXPECT_EQ(Conversion::LCM<unsigned long long>(3ull << 32, 2ull << 32), 6ull << 32);
    EXPECT_EQ(Conversion::LCM<unsigned long long>(4294967291ull, 4294967279ull), 18446743979220271189ull);
}

TEST(ConversionTest, ByteOrder)
{
    EXPECT_EQ(ChangeOrder<unsigned char>(0x12), 0x12);
    EXPECT_EQ(ChangeOrder<unsigned short>(0x1234), 0x3412);
    EXPECT_EQ(ChangeOrder<int>(0x12345678), 0x78563412);
    // As 32 bits, -2 is 0xFFFFFFFE; its low byte FE moves to the top and the rest stays FF.
    EXPECT_EQ(ChangeOrder<int>(-2), static_cast<int>(0xFEFFFFFFu));
    EXPECT_EQ(ChangeOrder<unsigned long long>(0x0102030405060708ull), 0x0807060504030201ull);

    EXPECT_EQ(ConvertValueToBigEndian<unsigned short>(0x1234), 0x3412);
    EXPECT_EQ(ConvertBigEndianToValue<unsigned int>(0x12345678u), 0x78563412u);
    EXPECT_EQ(ConvertValueToLittleEndian<unsigned short>(0x1234), 0x1234);
    EXPECT_EQ(ConvertLittleEndianToValue<unsigned long long>(5ull), 5ull);
}

} // namespace
