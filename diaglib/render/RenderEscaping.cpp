#include "diaglib/render/RenderEscaping.h"
#include "common/text/XmlEscape.h"

#include <cstdint>
#include <cstdio>

namespace KVXSDL_PRIVATE {
namespace Escape {

namespace {

// The characters of the Windows-1252 bytes 0x80 to 0x9F; the five bytes the
// code page leaves undefined keep their own value.
constexpr std::uint16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

unsigned windows1252(unsigned char byte) { return byte >= 0x80 && byte < 0xA0 ? kWindows1252High[byte - 0x80] : byte; }

bool continuation(unsigned char byte, unsigned char low = 0x80, unsigned char high = 0xBF)
{
    return byte >= low && byte <= high;
}

// The length of the well-formed UTF-8 sequence of a character XML allows
// at `at`, or 0.
std::size_t utf8Length(const std::string& text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    const std::size_t left = text.size() - at;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return left >= 2 && continuation(byte(at + 1)) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (left < 3)
            return 0;
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
        if (!continuation(byte(at + 1), low, high) || !continuation(byte(at + 2)))
            return 0;
        // U+FFFE and U+FFFF are no characters.
        if (lead == 0xEF && byte(at + 1) == 0xBF && byte(at + 2) >= 0xBE)
            return 0;
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (left < 4)
            return 0;
        const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
        return continuation(byte(at + 1), low, high) && continuation(byte(at + 2)) && continuation(byte(at + 3))
                   ? 4
                   : 0;
    }
    return 0;
}

// Walks the text by characters: ASCII bytes to `ascii`, valid multi-byte
// sequences copied, other bytes to `stray`.
template <class Ascii, class Stray>
std::string byCharacter(const std::string& text, Ascii ascii, Stray stray)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        const std::size_t length = utf8Length(text, i);
        if (length == 1)
            ascii(out, static_cast<char>(byte));
        else if (length > 1)
            out.append(text, i, length);
        else
            stray(out, byte);
        i += length == 0 ? 1 : length;
    }
    return out;
}

// A character both markups keep: every ASCII character from the blank up,
// and TAB, LF and CR of the control characters.
bool allowedControl(char c)
{
    return static_cast<unsigned char>(c) >= 32 || c == '\t' || c == '\n' || c == '\r';
}

// A byte that is no part of a valid UTF-8 sequence, as the character
// reference of its Windows-1252 character.
void strayReference(std::string& out, unsigned char byte) { out += XmlEscape::numericReference(windows1252(byte)); }

std::string hex4(unsigned value)
{
    char text[8];
    std::snprintf(text, sizeof(text), "%04x", value & 0xFFFFu);
    return text;
}

} // namespace

std::string plainText(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '\0')
            out += c;
    return out;
}

std::string htmlText(const std::string& text)
{
    return byCharacter(
        text,
        [](std::string& out, char c) {
            using namespace XmlEscape;
            if (const char* reference = referenceOf(c, Ampersand | LessThan | GreaterThan | Quote))
                out += reference;
            else if (allowedControl(c))
                out += c;
        },
        strayReference);
}

std::string scriptString(const std::string& text)
{
    std::string quoted;
    quoted.reserve(text.size());
    for (char c : text) {
        if (c == '\\' || c == '\'')
            quoted += '\\';
        quoted += c;
    }
    return htmlText(quoted);
}

std::string xmlAttribute(const std::string& text)
{
    return byCharacter(
        text,
        [](std::string& out, char c) {
            using namespace XmlEscape;
            if (const char* reference = referenceOf(c, Ampersand | LessThan | Quote))
                out += reference;
            else if (allowedControl(c))
                out += c;
        },
        strayReference);
}

std::string jsonString(const std::string& text)
{
    return byCharacter(
        text,
        [](std::string& out, char c) {
            const unsigned char byte = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\') {
                out += '\\';
                out += c;
            } else if (byte < 32) {
                out += "\\u" + hex4(byte);
            } else {
                out += c;
            }
        },
        [](std::string& out, unsigned char byte) { out += "\\u" + hex4(windows1252(byte)); });
}

} // namespace Escape
} // namespace KVXSDL_PRIVATE
