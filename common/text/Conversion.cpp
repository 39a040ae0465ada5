// String, number and byte-order conversions.
#include "common/text/Conversion.h"

#include "common/bytes/ByteReader.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace Common {

bool IsWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsTrimmable(char c)
{
    return c == '\0' || std::isspace(static_cast<unsigned char>(c));
}

std::string TrimLeft(const std::string& s)
{
    const auto first = std::find_if_not(s.begin(), s.end(), IsTrimmable);
    return std::string(first, s.end());
}

std::string TrimRight(const std::string& s)
{
    const auto last = std::find_if_not(s.rbegin(), s.rend(), IsTrimmable);
    return std::string(s.begin(), last.base());
}

std::string Trim(const std::string& s)
{
    // One copy, of the trimmed text alone: no whole intermediate copy is
    // made and freed (the text may be a secret its caller wipes).
    const auto first = std::find_if_not(s.begin(), s.end(), IsTrimmable);
    const auto last = std::find_if_not(s.rbegin(), std::string::const_reverse_iterator(first), IsTrimmable);
    return std::string(first, last.base());
}

std::string LowerCase(const std::string& s)
{
    std::string result(s);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

std::string UpperCase(const std::string& s)
{
    std::string result(s);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return result;
}

unsigned long long toQWord(const std::string& s)
{
    return Conversion::toNumber<unsigned long long>(s);
}

unsigned int toDWord(const std::string& s)
{
    return Conversion::toNumber<unsigned int>(s);
}

unsigned short toWord(const std::string& s)
{
    return Conversion::toNumber<unsigned short>(s);
}

unsigned char toByte(const std::string& s)
{
    return Conversion::toNumber<unsigned char>(s);
}

std::string moduleName()
{
    return "application.exe";
}

} // namespace Common

namespace Conversion {

std::string toString(const unsigned char& value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(value));
    return text;
}

std::string toString(const unsigned int& value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%u", value);
    return text;
}

unsigned char hexStringToByte(const std::string& s)
{
    return hexStringToInt<unsigned char>(s);
}

int xtoi(const std::string& s, unsigned int& out)
{
    const std::size_t length = std::strlen(s.c_str());
    if (length == 0)
        return 1;
    if (length > 8)
        return 2;
    out = 0;
    // Digits to the right of the last character that is not one.
    std::size_t start = length;
    while (start > 0 && std::isxdigit(static_cast<unsigned char>(s[start - 1])))
        --start;
    if (start < length)
        out = static_cast<unsigned int>(std::strtoul(s.substr(start, length - start).c_str(), nullptr, 16));
    return start == 0 ? 0 : 4;
}

std::string stringToArray(const std::string& s)
{
    std::string bytes;
    bytes.reserve((s.size() + 1) / 2);
    for (std::string::size_type i = 0; i < s.size(); i += 2)
        bytes += static_cast<char>(hexStringToByte(s.substr(i, 2)));
    return bytes;
}

std::string hexToVersion(const unsigned char* bytes, unsigned short count)
{
    std::string version;
    if (bytes == nullptr)
        return version;
    std::copy_if(bytes, bytes + count, std::back_inserter(version),
                 [](unsigned char c) { return c == '.' || (c >= '0' && c <= '9'); });
    return version;
}

namespace {

std::string formatDate(unsigned year, unsigned month, unsigned day)
{
    char text[32];
    std::snprintf(text, sizeof text, "%u-%02u-%02u", year, month, day);
    return text;
}

} // namespace

std::string dateToString(const unsigned char* bytes)
{
    if (bytes == nullptr)
        return std::string();
    // A big-endian year, then the month and the day.
    const Common::ByteReader date(bytes, 4);
    return formatDate(date.be16(0), date.u8(2), date.u8(3));
}

std::string dateToString(unsigned int value)
{
    return formatDate(value >> 16, (value >> 8) & 0xFFu, value & 0xFFu);
}

std::string toIpV4String(const unsigned char* bytes)
{
    if (bytes == nullptr)
        return std::string();
    char text[20];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", bytes[0], bytes[1], bytes[2], bytes[3]);
    return text;
}

std::string toIpV4String(unsigned int value)
{
    unsigned char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    return toIpV4String(bytes);
}

bool ipToNumber(unsigned char* out, const std::string& s)
{
    if (out == nullptr)
        return false;
    int parts[4] = {0, 0, 0, 0};
    const int read = std::sscanf(s.c_str(), "%d.%d.%d.%d", &parts[0], &parts[1], &parts[2], &parts[3]);
    bool valid = read == 4;
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<unsigned char>(parts[i] & 0xFF);
        if (parts[i] < 0 || parts[i] > 255)
            valid = false;
    }
    return valid;
}

std::string MacToString(const unsigned char* mac)
{
    if (mac == nullptr)
        return std::string();
    char text[18];
    std::snprintf(text, sizeof text, "%02X:%02X:%02X:%02X:%02X:%02X", mac[0], mac[1], mac[2], mac[3], mac[4],
                  mac[5]);
    return text;
}

unsigned char clampPercentage(const unsigned char& percentage)
{
    switch (percentage % 5) {
    case 1:
        return static_cast<unsigned char>(percentage - 1);
    case 2:
        return static_cast<unsigned char>(percentage - 2);
    case 3:
        return static_cast<unsigned char>(percentage + 2);
    case 4:
        return static_cast<unsigned char>(percentage + 1);
    default:
        return percentage;
    }
}

unsigned long stringToIndex(const char* const* first, const char* const* last, const char* text)
{
    const char* const* found = std::find_if(first, last, [text](const char* entry) {
        return entry != nullptr && text != nullptr && std::strcmp(entry, text) == 0;
    });
    return static_cast<unsigned long>(found - first);
}

unsigned long stringToIndex(const char* const* first, const char* const* last, const std::string& text)
{
    return stringToIndex(first, last, text.c_str());
}

} // namespace Conversion
