#include "common/text/DigitText.h"

#include <algorithm>
#include <cstddef>

namespace Common {

namespace {

// Room for the digits of any 64-bit value with its sign.
constexpr int DigitRoom = 21;

// The digits of `value` in `base`, most significant first, padded with
// zeros to `width` (less the room a sign takes), written at `at`.
char* writeDigits(char* at, unsigned long long value, unsigned base, int width, bool negative)
{
    static const char digits[] = "0123456789ABCDEF";
    char reversed[24];
    int count = 0;
    do {
        reversed[count++] = digits[value % base];
        value /= base;
    } while (value != 0);
    if (negative)
        *at++ = '-';
    for (int padding = width - count - (negative ? 1 : 0); padding > 0; --padding)
        *at++ = '0';
    while (count > 0)
        *at++ = reversed[--count];
    return at;
}

// The widest number written on the stack before it is appended; a wider
// one is written in the text itself.
constexpr int StackRoom = 64;

// Appends through one of the writers, so that the text grows by what was
// written and no more: a text that reserved room for the digits keeps it.
template <class Value, class Writer>
void appendThrough(std::string& text, Value value, int width, Writer write)
{
    if (width <= StackRoom - DigitRoom) {
        char digits[StackRoom];
        const char* end = write(digits, value, width);
        text.append(digits, static_cast<std::size_t>(end - digits));
        return;
    }
    const std::size_t start = text.size();
    text.resize(start + static_cast<std::size_t>(std::max(width, DigitRoom)));
    char* end = write(&text[start], value, width);
    text.resize(static_cast<std::size_t>(end - text.data()));
}

} // namespace

char* writeDecimal(char* at, long long value, int width)
{
    const bool negative = value < 0;
    const unsigned long long magnitude =
        negative ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    return writeDigits(at, magnitude, 10, width, negative);
}

char* writeHex(char* at, unsigned long long value, int width) { return writeDigits(at, value, 16, width, false); }

void appendDecimal(std::string& text, long long value, int width) { appendThrough(text, value, width, writeDecimal); }

void appendHex(std::string& text, unsigned long long value, int width) { appendThrough(text, value, width, writeHex); }

} // namespace Common
