#include "common/DigitText.h"

#include <cstddef>

namespace Common {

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

} // namespace Common
