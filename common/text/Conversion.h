// String, number and byte-order conversions.
//
// The Common string functions, the Conversion namespace and (through
// ByteOrder.h) the byte-order templates. All are pure functions without
// shared state; none reports errors.
#pragma once

#include "common/text/ByteOrder.h"
#include "common/containers/SharedPtr.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <string>
#include <type_traits>

namespace Common {

// True for blank, tab, line feed and carriage return.
bool IsWhiteSpace(char c);
// True when the C library's isspace is true, or for the zero byte.
bool IsTrimmable(char c);

std::string TrimLeft(const std::string& s);
std::string TrimRight(const std::string& s);
std::string Trim(const std::string& s);

// Each byte passed through tolower / toupper.
std::string LowerCase(const std::string& s);
std::string UpperCase(const std::string& s);

// Conversion::toNumber of the text at 64, 32, 16 and 8 bits.
unsigned long long toQWord(const std::string& s);
unsigned int toDWord(const std::string& s);
unsigned short toWord(const std::string& s);
unsigned char toByte(const std::string& s);

// The fixed module name "application.exe".
std::string moduleName();

} // namespace Common

namespace Conversion {

// Decimal text to a number. Integers: leading isspace characters skipped,
// one optional '+' or '-', then decimal digits up to the first non-digit,
// accumulated in the arithmetic of T (wrapping); '-' negates in T. No digit
// gives 0. float and double: strtod (0 when nothing is read).
template <typename T>
void toNumber(T& out, const std::string& s)
{
    if constexpr (std::is_floating_point_v<T>) {
        out = static_cast<T>(std::strtod(s.c_str(), nullptr));
    } else {
        static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>, "toNumber of numbers only");
        using U = std::make_unsigned_t<T>;
        std::string::size_type i = 0;
        const std::string::size_type n = s.size();
        while (i < n && std::isspace(static_cast<unsigned char>(s[i])))
            ++i;
        bool negative = false;
        if (i < n && (s[i] == '+' || s[i] == '-')) {
            negative = s[i] == '-';
            ++i;
        }
        U value = 0;
        for (; i < n && std::isdigit(static_cast<unsigned char>(s[i])); ++i)
            value = static_cast<U>(value * 10u + static_cast<unsigned>(s[i] - '0'));
        if (negative)
            value = static_cast<U>(0u - value);
        out = static_cast<T>(value);
    }
}

template <typename T>
T toNumber(const std::string& s)
{
    T value{};
    toNumber<T>(value, s);
    return value;
}

// Decimal text ("%u").
std::string toString(const unsigned char& value);
std::string toString(const unsigned int& value);

// The object's address and the use count in lower-case hexadecimal,
// "%llx:%lx".
template <typename T>
std::string toString(const Common::shared_ptr<T>& pointer)
{
    char text[48];
    std::snprintf(text, sizeof text, "%llx:%lx",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(pointer.get())),
                  static_cast<unsigned long>(pointer.use_count()));
    return text;
}

// Upper-case hexadecimal, two digits per byte, most significant byte first,
// zero-padded to the full width of T.
template <typename T>
std::string hexToString(const T& value)
{
    static_assert(std::is_integral_v<T>, "hexToString of integers only");
    using U = std::make_unsigned_t<T>;
    // Listings turn thousands of bytes into digits: no formatting call.
    constexpr char Digits[] = "0123456789ABCDEF";
    unsigned long long rest = static_cast<U>(value);
    std::string text(2 * sizeof(T), '0');
    for (std::size_t i = text.size(); i-- > 0; rest >>= 4)
        text[i] = Digits[rest & 0xF];
    return text;
}

// hexToString of each of `count` elements joined by `separator`; the empty
// text for a null pointer or a count of 0.
template <typename T>
std::string arrayToString(const T* data, unsigned long long count, const std::string& separator)
{
    std::string text;
    if (data == nullptr || count == 0)
        return text;
    for (unsigned long long i = 0; i < count; ++i) {
        if (i != 0)
            text += separator;
        text += hexToString(data[i]);
    }
    return text;
}

// Hexadecimal text read from its end, at most 2 * sizeof(T) digits, up to
// the first character that is not a hexadecimal digit; a leading "0x", "0X",
// "x" or "X" is dropped first.
template <typename T>
T hexStringToInt(const std::string& s)
{
    static_assert(std::is_integral_v<T> && std::is_unsigned_v<T>, "hexStringToInt of unsigned integers");
    std::string text = s;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.erase(0, 2);
    else if (text.size() > 1 && (text[0] == 'x' || text[0] == 'X'))
        text.erase(0, 1);
    const std::string::size_type end = text.size();
    std::string::size_type start = end;
    while (start > 0 && end - start < 2 * sizeof(T) && std::isxdigit(static_cast<unsigned char>(text[start - 1])))
        --start;
    if (start == end)
        return 0;
    return static_cast<T>(std::strtoull(text.c_str() + start, nullptr, 16));
}

// hexStringToInt<unsigned char> of the text.
unsigned char hexStringToByte(const std::string& s);

// Strict hexadecimal parse: 0 success, 1 empty, 2 more than 8 characters,
// 4 a character that is not a hexadecimal digit (out then holds the value of
// the digits to its right). out is set to 0 only after the length checks.
int xtoi(const std::string& s, unsigned int& out);

// Each two-character piece of `s` (an odd final character alone) through
// hexStringToByte; the bytes as a byte string.
std::string stringToArray(const std::string& s);

// Writes min(length of s / 2, size) bytes, byte i from the piece at 2i;
// nothing when the buffer is null.
template <typename T>
void stringToArray(const std::string& s, T* buffer, unsigned long size)
{
    static_assert(sizeof(T) == 1, "stringToArray fills byte buffers");
    if (buffer == nullptr)
        return;
    const unsigned long count = std::min<unsigned long>(s.size() / 2, size);
    for (unsigned long i = 0; i < count; ++i)
        buffer[i] = static_cast<T>(hexStringToByte(s.substr(2 * i, 2)));
}

// The ASCII digits and "." bytes of the field, in order.
std::string hexToVersion(const unsigned char* bytes, unsigned short count);

// year "-" month "-" day; the year from the big-endian bytes 0-1, month
// byte 2, day byte 3, month and day with a leading "0" when 9 or less.
// The functions that read a byte field give the empty text for a null one.
std::string dateToString(const unsigned char* bytes);
// The same for 0xYYYYMMDD.
std::string dateToString(unsigned int value);

// "%d.%d.%d.%d" of bytes 0 to 3.
std::string toIpV4String(const unsigned char* bytes);
// The same over the bytes of `value` in memory order.
std::string toIpV4String(unsigned int value);

// Reads "%d.%d.%d.%d" and stores the low byte of each number (0 for one not
// read) in out[0..3]; true when four numbers were read, each in 0..255.
bool ipToNumber(unsigned char* out, const std::string& s);

// Six bytes as upper-case hexadecimal pairs joined by ":".
std::string MacToString(const unsigned char* mac);

// Rounded to the nearest multiple of 5 (remainder 1, 2 down; 3, 4 up).
unsigned char clampPercentage(const unsigned char& percentage);

// Index of the first entry of [first, last) equal to `text` (strcmp); the
// number of entries when none is. Null entries match nothing.
unsigned long stringToIndex(const char* const* first, const char* const* last, const char* text);
unsigned long stringToIndex(const char* const* first, const char* const* last, const std::string& text);

// Least common multiple; a zero operand counts as 1, so LCM(0, 0) = 1 and
// LCM(0, b) = b. The same value as stepping two running multiples until they
// meet, without the steps.
template <typename T>
T LCM(const T& a, const T& b)
{
    static_assert(std::is_integral_v<T> && std::is_unsigned_v<T>, "LCM of unsigned integers");
    return std::lcm(a == 0 ? T(1) : a, b == 0 ? T(1) : b);
}

} // namespace Conversion
