#include "RaidLib/DebugEntryText.h"

#include "RaidLib/StorTimeInfo.h"

#include <cstdio>
#include <cstring>

namespace DebugEntryText {

namespace {

// The digits of `value` in `base`, most significant first, padded with
// zeros to `width` (less the room a sign takes).
void appendDigits(std::string& text, unsigned long long value, unsigned base, int width, bool negative)
{
    static const char digits[] = "0123456789ABCDEF";
    char reversed[24];
    std::size_t count = 0;
    do {
        reversed[count++] = digits[value % base];
        value /= base;
    } while (value != 0);
    if (negative)
        text += '-';
    const int padding = width - static_cast<int>(count) - (negative ? 1 : 0);
    if (padding > 0)
        text.append(static_cast<std::size_t>(padding), '0');
    while (count > 0)
        text += reversed[--count];
}

} // namespace

void appendDecimal(std::string& text, long long value, int width)
{
    const bool negative = value < 0;
    const unsigned long long magnitude =
        negative ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    appendDigits(text, magnitude, 10, width, negative);
}

void appendHex(std::string& text, unsigned long long value, int width) { appendDigits(text, value, 16, width, false); }

void appendText(std::string& text, const char* value) { text += value != nullptr ? value : "(null)"; }

void appendFixedWidth(std::string& text, const char* value, std::size_t width)
{
    if (value == nullptr)
        value = "(null)";
    const std::size_t length = strnlen(value, width);
    text.append(width - length, ' ');
    text.append(value, length);
}

void appendDateLine(std::string& text, unsigned thread, const StorTimeInfo& now)
{
    appendHex(text, thread, 4);
    text += " | ";
    appendText(text, now.DayOfWeekAbbrev());
    text += ' ';
    appendDecimal(text, now.day, 2);
    appendText(text, now.MonthAbbrev());
    appendDecimal(text, now.year, 4);
    text += " (tz=";
    appendDecimal(text, now.minutesWest);
    text += ")\n";
}

void appendTimePrefix(std::string& text, unsigned thread, const StorTimeInfo& now, const char* application)
{
    appendHex(text, thread, 4);
    text += " | ";
    appendDecimal(text, now.hour, 2);
    text += ':';
    appendDecimal(text, now.minute, 2);
    text += ':';
    appendDecimal(text, now.second, 2);
    text += '.';
    appendDecimal(text, now.millisecond, 3);
    text += ' ';
    appendFixedWidth(text, application, 8);
    text += ": ";
}

void appendIndent(std::string& text, const char* skip, std::size_t depth)
{
    if (skip != nullptr)
        text += skip;
    text.append(depth * 4, ' ');
}

void appendFormatted(std::string& text, const char* fmt, va_list args)
{
    if (fmt == nullptr)
        return;
    char small[512];
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    if (length < 0)
        return;
    if (static_cast<std::size_t>(length) < sizeof small) {
        text.append(small, static_cast<std::size_t>(length));
        return;
    }
    const std::size_t at = text.size();
    text.resize(at + static_cast<std::size_t>(length) + 1);
    va_copy(copy, args);
    std::vsnprintf(&text[at], static_cast<std::size_t>(length) + 1, fmt, copy);
    va_end(copy);
    text.resize(at + static_cast<std::size_t>(length));
}

} // namespace DebugEntryText
