/*
 * Parses numbers and device addresses from argument words, and trims, pads, cuts and compares
 * text. Number parsing goes through one strict digit loop that gives INVALID for anything but a
 * plain value that fits in 32 bits. Most pointer arguments may be null, which lets callers pass on
 * missing words without a test of their own.
 */
#include "frontend/arguments/ArgumentHelpers.h"

#include "common/text/Conversion.h"

#include <cctype>
#include <cstring>
#include <strings.h>

namespace {

// Signs and spaces are not digits, so "-1" and " 1" are INVALID, as is empty text.
int32_t parseDigits(const char* text, int base)
{
    if (text == nullptr || *text == '\0')
        return INVALID;
    int64_t value = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        int32_t digit = base == 16 ? parseHexChar(*p) : (*p >= '0' && *p <= '9' ? *p - '0' : INVALID);
        if (digit == INVALID)
            return INVALID;
        value = value * base + digit;
        // Checked after each digit, so the 64-bit value cannot overflow: "2147483647" passes and
        // "2147483648" does not.
        if (value > INT32_MAX)
            return INVALID;
    }
    return static_cast<int32_t>(value);
}

} // namespace

int32_t ascii2int(const char* text)
{
    return parseDigits(text, 10);
}

int32_t asciiHex2int(const char* text)
{
    return parseDigits(text, 16);
}

int32_t parseHexChar(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return INVALID;
}

// Returns how many words were used, -1 for a bad number or -2 for a missing word. "0,6" gives 1
// and "0" "6" gives 2, both with channel 0 and device 6. On failure channel and device are left
// unchanged.
int getnextdevice(int count, char** words, int32_t& channel, int32_t& device)
{
    if (count < 1 || words == nullptr || words[0] == nullptr)
        return -2;
    const char* comma = std::strchr(words[0], ',');
    if (comma != nullptr) {
        int32_t second = ascii2int(comma + 1);
        if (second == INVALID)
            return -1;
        std::string first(words[0], static_cast<size_t>(comma - words[0]));
        int32_t value = ascii2int(first.c_str());
        if (value == INVALID)
            return -1;
        channel = value;
        device = second;
        return 1;
    }
    if (count < 2 || words[1] == nullptr)
        return -2;
    int32_t first = ascii2int(words[0]);
    int32_t second = ascii2int(words[1]);
    if (first == INVALID || second == INVALID)
        return -1;
    channel = first;
    device = second;
    return 2;
}

bool isLegal(char c)
{
    return c >= 32 && c <= 126;
}

int32_t checkNameRange(const char* text)
{
    if (text == nullptr)
        return INVALID;
    for (const char* p = text; *p != '\0'; ++p)
        if (!isLegal(*p))
            return INVALID;
    // Empty text passes, since no character fails the test.
    return 1;
}

void trim(char* text)
{
    if (text == nullptr)
        return;
    size_t start = 0;
    while (text[start] != '\0' && Common::IsWhiteSpace(text[start]))
        ++start;
    size_t length = std::strlen(text + start);
    // Source and target overlap, which memmove allows; the extra byte carries the NUL along.
    std::memmove(text, text + start, length + 1);
    while (length > 0 && Common::IsWhiteSpace(text[length - 1]))
        text[--length] = '\0';
}

void trim(std::string& text)
{
    size_t start = 0;
    while (start < text.size() && Common::IsWhiteSpace(text[start]))
        ++start;
    size_t end = text.size();
    while (end > start && Common::IsWhiteSpace(text[end - 1]))
        --end;
    text = text.substr(start, end - start);
}

void toUpper(char* text)
{
    for (char* p = text; p != nullptr && *p != '\0'; ++p)
        if (*p >= 'a' && *p <= 'z')
            *p = static_cast<char>(*p - 'a' + 'A');
}

void toUpper(std::string& text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
}

char* toLower(char* text)
{
    for (char* p = text; p != nullptr && *p != '\0'; ++p)
        if (*p >= 'A' && *p <= 'Z')
            *p = static_cast<char>(*p - 'A' + 'a');
    return text;
}

// The buffer must hold width bytes, the NUL included. Indent 1, "Status" and width 10 give three
// spaces and the six letters, then the NUL at index 9. Longer text is cut.
char* getFormattedString(int indent, const char* text, int width, char* buffer)
{
    if (buffer == nullptr || width <= 0)
        return buffer;
    std::memset(buffer, ' ', static_cast<size_t>(width));
    int start = indent * 3;
    if (start < width && text != nullptr) {
        size_t room = static_cast<size_t>(width - start);
        size_t length = std::strlen(text);
        std::memcpy(buffer + start, text, length < room ? length : room);
    }
    buffer[width - 1] = '\0';
    return buffer;
}

std::string formattedLabel(int indent, const std::string& text, int width)
{
    // A width of 0 or less yields a single space, because getFormattedString then leaves the
    // buffer alone.
    std::string buffer(static_cast<size_t>(width > 0 ? width : 1), ' ');
    getFormattedString(indent, text.c_str(), width, &buffer[0]);
    return std::string(buffer.c_str());
}

int strtoken(const char* text, const char* delimiter, char* buffer, size_t capacity)
{
    if (buffer == nullptr || capacity == 0)
        return 1;
    buffer[0] = '\0';
    if (text == nullptr)
        return 1;
    size_t length = std::strlen(text);
    // Only the first character of the delimiter counts. Text without it is copied from the start,
    // cut to fit the capacity.
    if (delimiter != nullptr && *delimiter != '\0') {
        const char* stop = std::strchr(text, *delimiter);
        if (stop != nullptr)
            length = static_cast<size_t>(stop - text);
    }
    if (length >= capacity)
        length = capacity - 1;
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
    return 1;
}

uint32_t devID2TL(uint32_t deviceID, uint32_t& lun)
{
    // The upper 16 bits are the lun and the lower 16 are returned: 0x00020005 gives lun 2 and 5.
    lun = deviceID >> 16;
    return deviceID & 0xFFFF;
}

bool sameWord(const char* a, const char* b)
{
    // Null matches nothing, not even another null.
    return a != nullptr && b != nullptr && strcasecmp(a, b) == 0;
}
