#include "RaidLib/DebugEntryText.h"

#include "RaidLib/StorTimeInfo.h"
#include "common/DigitText.h"

#include <cstdio>
#include <cstring>

namespace DebugEntryText {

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
    Common::appendHex(text, thread, 4);
    text += " | ";
    appendText(text, now.DayOfWeekAbbrev());
    text += ' ';
    Common::appendDecimal(text, now.day, 2);
    appendText(text, now.MonthAbbrev());
    Common::appendDecimal(text, now.year, 4);
    text += " (tz=";
    Common::appendDecimal(text, now.minutesWest);
    text += ")\n";
}

void appendTimePrefix(std::string& text, unsigned thread, const StorTimeInfo& now, const char* application)
{
    Common::appendHex(text, thread, 4);
    text += " | ";
    Common::appendDecimal(text, now.hour, 2);
    text += ':';
    Common::appendDecimal(text, now.minute, 2);
    text += ':';
    Common::appendDecimal(text, now.second, 2);
    text += '.';
    Common::appendDecimal(text, now.millisecond, 3);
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
