/*
 * Compares the text-building functions of the debug log with what printf gives for the same
 * values. One helper, printed(), supplies the expected bytes through vsnprintf; the other,
 * formatted(), runs a variable argument list through appendFormatted twice. The functions under
 * test append to a string, so several results can be gathered in one text and checked together.
 * Where printf has no defined answer, as for a null string, the expected text is written out
 * instead.
 */
#include "RaidLib/debug/DebugEntryText.h"
#include "common/text/DigitText.h"
#include "RaidLib/debug/StorTimeInfo.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

// The attribute lets the compiler check the arguments against the format string.
std::string printed(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string printed(const char* fmt, ...)
{
    char text[4096];
    va_list args;
    va_start(args, fmt);
    const int length = std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    // vsnprintf returns the length the whole text needs, even if it was cut, so callers must keep
    // the result below 4096 bytes.
    return std::string(text, static_cast<std::size_t>(length));
}

std::string formatted(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Uses one va_list for two calls, which works only if appendFormatted reads from a copy and leaves
// the caller's list where it was. The leading "before:" shows that existing text is kept.
std::string formatted(const char* fmt, ...)
{
    std::string text = "before:";
    va_list args;
    va_start(args, fmt);
    DebugEntryText::appendFormatted(text, fmt, args);
    // The arguments are still there for a second use.
    text += '|';
    DebugEntryText::appendFormatted(text, fmt, args);
    va_end(args);
    return text;
}

TEST(DebugEntryText, NumbersAndTextsGiveThePrintedBytes)
{
    const long long numbers[] = {0, 7, -7, 42, -42, 999, 1000, -1000, 12345, INT_MAX, INT_MIN};
    for (const long long n : numbers)
        for (const int width : {0, 2, 3, 4}) {
            std::string text;
            // The width is a minimum that counts the sign: -7 in width 3 gives -07, and 12345 in
            // width 2 stays whole.
            Common::appendDecimal(text, n, width);
            EXPECT_EQ(text, printed("%0*lld", width, n)) << n << " " << width;
        }
    for (const unsigned long long n : {0ull, 0xAull, 0xBEEFull, 0x12345ull, 0xFFFFFFFFull})
        for (const int width : {0, 4}) {
            std::string text;
            Common::appendHex(text, n, width);
            EXPECT_EQ(text, printed("%0*llX", width, n)) << n;
        }
    for (const char* name : {"", "abc", "veldran", "eightchr", "ninechars", "a much longer name"}) {
        std::string text;
        // Here the width is also a maximum: "abc" gets five blanks in front, and "ninechars" loses
        // its last letter.
        DebugEntryText::appendFixedWidth(text, name, 8);
        EXPECT_EQ(text, printed("%8.8s", name)) << name;
    }
    std::string nothing;
    DebugEntryText::appendText(nothing, nullptr);
    DebugEntryText::appendFixedWidth(nothing, nullptr, 8);
    // Null becomes "(null)", which the fixed width then pads to eight with two blanks.
    EXPECT_EQ(nothing, "(null)  (null)");
}

TEST(DebugEntryText, DateLineAndTimePrefixGiveThePrintedBytes)
{
    // The test overwrites the fields it prints, so the result does not depend on the clock.
    StorTimeInfo now(false);
    const struct {
        int year, month, dayOfWeek, day, hour, minute, second, millisecond, minutesWest;
        unsigned thread;
        const char* application;
    } cases[] = {{2026, 11, 2, 29, 10, 5, 9, 7, -60, 0x1a2b3c4du, "veldran"},
                 {999, 0, 0, 1, 0, 0, 0, 0, 0, 0x0u, "a long application"},
                 {12345, 5, 6, 31, 23, 59, 59, 999, 480, 0xFu, ""},
                 // Fields no clock gives still print as printf prints them.
                 {-5, 12, 9, -3, -1, 100, 7, 1234, INT_MIN, 0xFFFFFFFFu, "veldran"}};
    for (const auto& c : cases) {
        now.year = c.year;
        now.month = c.month;
        now.dayOfWeek = c.dayOfWeek;
        now.day = c.day;
        now.hour = c.hour;
        now.minute = c.minute;
        now.second = c.second;
        now.millisecond = c.millisecond;
        now.minutesWest = c.minutesWest;
        std::string text;
        DebugEntryText::appendDateLine(text, c.thread, now);
        DebugEntryText::appendTimePrefix(text, c.thread, now, c.application);
        // The names of day and month come from the same object on both sides, so this checks their
        // place in the line and not their spelling. Year 999 prints as 0999 and -5 as -005.
        EXPECT_EQ(text, printed("%04X | %s %02d%s%04d (tz=%d)\n", c.thread, now.DayOfWeekAbbrev(), now.day,
                                now.MonthAbbrev(), now.year, now.minutesWest) +
                            printed("%04X | %02d:%02d:%02d.%03d %8.8s: ", c.thread, now.hour, now.minute,
                                    now.second, now.millisecond, c.application));
    }
}

TEST(DebugEntryText, MessagesOfAnyLengthAreFormattedWholeAndIndentsAreBlanks)
{
    EXPECT_EQ(formatted("%s=%d", "units", -3), "before:units=-3|units=-3");
    // Long enough that a small fixed buffer would cut it.
    const std::string longText(3000, 'q');
    EXPECT_EQ(formatted("<%s>", longText.c_str()), "before:<" + longText + ">|<" + longText + ">");
    EXPECT_EQ(formatted("%s", ""), "before:|");
    std::string expected = "before:a";
    // The zero byte is added on its own, since a string literal would end at it. The result must
    // therefore be measured by its formatted length, not up to the first zero.
    expected += '\0';
    expected += "b|a";
    expected += '\0';
    expected += 'b';
    EXPECT_EQ(formatted("a%cb", 0), expected);

    std::string indent;
    // Each level adds four blanks after the prefix, so three levels give twelve. A null prefix
    // adds nothing.
    DebugEntryText::appendIndent(indent, "--", 3);
    DebugEntryText::appendIndent(indent, nullptr, 1);
    EXPECT_EQ(indent, "--" + std::string(12, ' ') + std::string(4, ' '));
}

} // namespace
