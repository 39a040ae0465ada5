/*
 * Walks the template once from left to right, copying plain characters and collecting each percent
 * conversion into a Spec that render turns into text. The parameter words are consumed in order,
 * one per conversion carried out. Formatting is done by hand on strings, so a template with more
 * conversions than words cannot read beyond the array.
 */
#include "RaidModel/Implementation/Qor/translations/QorHistoryTemplate.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr unsigned LargestField = 64;

// Builds the number from its last digit forwards. The loop body runs once even for 0, which gives
// "0" and lets render look at body[0].
std::string digits(uint64_t value, unsigned base, bool upper)
{
    const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    do {
        out.insert(out.begin(), set[value % base]);
        value /= base;
    } while (value != 0);
    return out;
}

struct Spec {
    bool left = false, plus = false, space = false, alternate = false, zero = false;
    unsigned width = 0;
    bool hasPrecision = false;
    unsigned precision = 0;
    char conversion = 0;
};

std::string render(const Spec& spec, uint32_t word)
{
    std::string body;
    std::string sign;
    std::string prefix;
    bool numeric = true;
    switch (spec.conversion) {
    case 'd':
    case 'i': {
        // Widened to 64 bits before the negation, so -2147483648 yields the magnitude 2147483648
        // without overflow.
        const int64_t value = static_cast<int32_t>(word);
        body = digits(static_cast<uint64_t>(value < 0 ? -value : value), 10, false);
        sign = value < 0 ? "-" : spec.plus ? "+" : spec.space ? " " : "";
        break;
    }
    case 'u':
        body = digits(word, 10, false);
        break;
    case 'o':
        body = digits(word, 8, false);
        if (spec.alternate && body[0] != '0')
            body.insert(body.begin(), '0');
        break;
    case 'x':
    case 'X':
        body = digits(word, 16, spec.conversion == 'X');
        if (spec.alternate && word != 0)
            prefix = spec.conversion == 'X' ? "0X" : "0x";
        break;
    default: // 'c'
        body.assign(1, static_cast<char>(word & 0xFF));
        numeric = false;
    }
    if (numeric && spec.hasPrecision) {
        if (spec.precision == 0 && word == 0)
            body.clear();
        if (body.size() < spec.precision)
            body.insert(0, spec.precision - body.size(), '0');
    }
    std::string out = sign + prefix + body;
    if (out.size() < spec.width) {
        // Zero padding goes behind the sign and prefix: "%#06x" with 0x1F first gives "0x1f", then
        // two zeros make it "0x001f". Left alignment or a precision turns zero padding off.
        const size_t pad = spec.width - out.size();
        if (spec.left)
            out.append(pad, ' ');
        else if (spec.zero && numeric && !spec.hasPrecision)
            out.insert(sign.size() + prefix.size(), pad, '0');
        else
            out.insert(0, pad, ' ');
    }
    return out;
}

} // namespace

std::string qorExpandHistoryTemplate(const std::string& text, const uint32_t (&parameters)[8])
{
    std::string out;
    unsigned next = 0;
    size_t k = 0;
    while (k < text.size()) {
        if (text[k] != '%') {
            out += text[k++];
            continue;
        }
        const size_t start = k++;
        if (k < text.size() && text[k] == '%') {
            out += '%';
            ++k;
            continue;
        }
        Spec spec;
        for (; k < text.size() && std::strchr("-+ #0", text[k]) != nullptr; ++k) {
            spec.left |= text[k] == '-';
            spec.plus |= text[k] == '+';
            spec.space |= text[k] == ' ';
            spec.alternate |= text[k] == '#';
            spec.zero |= text[k] == '0';
        }
        // Clamping at each digit also keeps a long run of digits from overflowing: 100 goes 1, 10,
        // 64, and further digits leave it at 64.
        for (; k < text.size() && text[k] >= '0' && text[k] <= '9'; ++k)
            spec.width = std::min(LargestField, spec.width * 10 + static_cast<unsigned>(text[k] - '0'));
        if (k < text.size() && text[k] == '.') {
            spec.hasPrecision = true;
            for (++k; k < text.size() && text[k] >= '0' && text[k] <= '9'; ++k)
                spec.precision = std::min(LargestField, spec.precision * 10 + static_cast<unsigned>(text[k] - '0'));
        }
        // Length modifiers are skipped because each parameter is one 32-bit word whatever the
        // template asks for.
        for (; k < text.size() && std::strchr("hlLqjzt", text[k]) != nullptr; ++k) {
        }
        if (k < text.size() && std::strchr("diuoxXc", text[k]) != nullptr) {
            spec.conversion = text[k++];
            out += render(spec, next < 8 ? parameters[next] : 0);
            ++next;
            continue;
        }
        // Not an integer conversion: copied as it stands.
        if (k < text.size())
            ++k;
        // Copies from the percent sign on, so "%5s" appears whole and takes no parameter word.
        out.append(text, start, k - start);
    }
    return out;
}
