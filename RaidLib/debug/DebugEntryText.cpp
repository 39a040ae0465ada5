#include "RaidLib/debug/DebugEntryText.h"

#include "RaidLib/debug/StorTimeInfo.h"
#include "common/text/DigitText.h"

#include <cstdio>
#include <cstring>

namespace DebugEntryText {

namespace {

// Room for one number of at most 64 bits with its sign, in any base.
constexpr std::size_t NumberRoom = 24;

// A piece of an entry written in place at the end of a text: the text is
// made long enough for the most the piece can take, the piece is written
// through `at`, and the text is cut back to what was written.
class InPlace {
public:
    InPlace(std::string& text, std::size_t most) : text_(text), start_(text.size())
    {
        text_.resize(start_ + most);
        at_ = &text_[start_];
    }
    ~InPlace() { text_.resize(static_cast<std::size_t>(at_ - text_.data())); }
    InPlace(const InPlace&) = delete;
    InPlace& operator=(const InPlace&) = delete;

    void put(char c) { *at_++ = c; }
    void put(const char* value, std::size_t length)
    {
        std::memcpy(at_, value, length);
        at_ += length;
    }
    // printf's "%0<width>d" (decimal) or "%0<width>X" (hexadecimal): a
    // minus sign first, then zeros up to the width, which counts the sign.
    void putNumber(long long value, unsigned base, int width)
    {
        at_ = base == 16 ? Common::writeHex(at_, static_cast<unsigned long long>(value), width)
                         : Common::writeDecimal(at_, value, width);
    }

private:
    std::string& text_;
    std::size_t start_;
    char* at_;
};

const char* orNull(const char* value) { return value != nullptr ? value : "(null)"; }

} // namespace

void appendText(std::string& text, const char* value) { text += orNull(value); }

void appendFixedWidth(std::string& text, const char* value, std::size_t width)
{
    value = orNull(value);
    const std::size_t length = strnlen(value, width);
    text.append(width - length, ' ');
    text.append(value, length);
}

void appendDateLine(std::string& text, unsigned thread, const StorTimeInfo& now)
{
    const char* day = orNull(now.DayOfWeekAbbrev());
    const char* month = orNull(now.MonthAbbrev());
    const std::size_t dayLength = std::strlen(day), monthLength = std::strlen(month);
    InPlace line(text, 4 * NumberRoom + dayLength + monthLength + 16);
    line.putNumber(thread, 16, 4);
    line.put(" | ", 3);
    line.put(day, dayLength);
    line.put(' ');
    line.putNumber(now.day, 10, 2);
    line.put(month, monthLength);
    line.putNumber(now.year, 10, 4);
    line.put(" (tz=", 5);
    line.putNumber(now.minutesWest, 10, 0);
    line.put(")\n", 2);
}

void appendTimePrefix(std::string& text, unsigned thread, const StorTimeInfo& now, const char* application)
{
    constexpr std::size_t NameWidth = 8;
    InPlace prefix(text, 5 * NumberRoom + NameWidth + 16);
    prefix.putNumber(thread, 16, 4);
    prefix.put(" | ", 3);
    prefix.putNumber(now.hour, 10, 2);
    prefix.put(':');
    prefix.putNumber(now.minute, 10, 2);
    prefix.put(':');
    prefix.putNumber(now.second, 10, 2);
    prefix.put('.');
    prefix.putNumber(now.millisecond, 10, 3);
    prefix.put(' ');
    const char* name = orNull(application);
    const std::size_t length = strnlen(name, NameWidth);
    for (std::size_t blank = length; blank < NameWidth; ++blank)
        prefix.put(' ');
    prefix.put(name, length);
    prefix.put(": ", 2);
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
