/*
 * Formats text and numbers into a byte buffer under settings that stay in force between writes,
 * apart from the field width, which a formatted item uses up. Numbers in the decimal notations
 * become a digit string and a count of integer digits, which putDecimal() rounds and dresses with
 * sign, separators and exponent; hexadecimal numbers take their own path. putJustified() pads the
 * result, PutChar() sends it through the character set, and GuaranteeBuffer() makes room before
 * bytes are stored. A write may replace the buffer or restart the text, so pointers into it must
 * be fetched again afterwards.
 */
#include "RaidLib/text/VStream.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr uint64_t SpareBytes = 4;
constexpr uint32_t MaxPrecision = 20;
constexpr uint32_t MaxExponentDigits = 6;
// Bounds the digit loop in Put(double), which would otherwise run until the binary fraction is
// used up.
constexpr unsigned MaxFractionDigitsOfDouble = 20;
constexpr unsigned DoubleSignificantDigits = 15;
constexpr unsigned MaxPower1024FractionDigits = 16;
// The first magnitude that no longer fits in a uint64_t.
constexpr double TwoToThe64 = 18446744073709551616.0;

// What the notations write for doubles that have no number form.
constexpr const char* NotANumberText = "nan";
constexpr const char* InfinityText = "inf";
constexpr const char* NegativeInfinityText = "-inf";
constexpr const char* OutOfRangeText = "out of range";
constexpr const char* NegativeOutOfRangeText = "-out of range";

// Never empty, as 0 gives "0"; the double path relies on this when it looks at the first digit.
std::string decimalDigits(uint64_t value) { return std::to_string(value); }

// Adds one to the last digit of `digits`, carrying through nines; true
// when the carry ran out of the first digit.
bool incrementLast(std::string& digits, size_t end)
{
    // Only the digits before `end` change. "199" becomes "200" and gives false; "99" becomes "00"
    // and gives true, and the caller then puts a '1' in front and counts one more integer digit.
    for (size_t i = end; i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        digits[i] = '0';
    }
    return true;
}

}  // namespace

// --- Character set ---

bool VStreamIso8859_1_C::PutChar(VStream& stream, unsigned long code)
{
    if (code > 255)
        return false;
    stream.PutByte(static_cast<char>(code));
    return true;
}

// For a text ending in "<a/>" both bytes go and both state bits are set, leaving "<a" ready for
// more attributes. The bits let VStream::PushEOT() put back exactly what was taken.
uint64_t VStreamIso8859_1_C::PopEOT(VStream& stream, uint64_t length)
{
    char* data = stream.getData();
    if (data == nullptr || length == 0 || data[length - 1] != '>')
        return length;
    data[--length] = '\0';
    stream.state |= VStream_NS::statePoppedGt;
    // The length has already shrunk by one, so this looks at the byte before the '>'; the zero
    // test keeps a text of just ">" from being read before its start.
    if (length != 0 && data[length - 1] == '/') {
        data[--length] = '\0';
        stream.state |= VStream_NS::statePoppedSlash;
    }
    return length;
}

// --- Construction ---

VStream::VStream(void* buffer, unsigned long size) : DynamicBuffer(buffer, size) { SetDefaults(); }

VStream::VStream(unsigned long size) : DynamicBuffer(size) { SetDefaults(); }

VStream::~VStream()
{
    delete charset;
    delete encoding;
}

// The constructors call this too, when both pointers are still null and the deletes do nothing.
// The sink, the text and the state bits are left alone. A precision of 0 means that the notation
// picks its own.
void VStream::SetDefaults()
{
    delete charset;
    delete encoding;
    charset = new VStreamIso8859_1_C();
    encoding = new VStreamNopEncoding_C();
    format = VStream_NS::base10;
    numprecision = 0;
    decprecision = 0;
    expprecision = 0;
    exponent = 0;
    formatFlags = VStream_NS::no1000sep.value;
    hexPrefix[0] = '0';
    hexPrefix[1] = 'x';
    hexPrefix[2] = 0;
    hexPrefix[3] = 0;
    justify = VStream_NS::leftjustify;
    fieldwidth = 0;
    replacementChar = '?';
    decimalPoint = '.';
    thousandsSeparator = ',';
}

// --- Room ---

void VStream::GuaranteeBuffer(unsigned long count)
{
    // Computed afresh at each check, because AllocMore() can change the capacity or set the length
    // back to 0.
    auto required = [&] { return length + SpareBytes + count; };
    if (required() <= capacity)
        return;
    // With a fixed buffer of 16 bytes holding 10, a write of 5 needs 19: the text is dropped, 9
    // bytes are now enough, and the write goes ahead with the overflow bit set. A write of 13
    // needs 17 even when empty and ends in the exception.
    AllocMore(static_cast<unsigned long>(required() - capacity));
    if (required() <= capacity)
        return;
    if (sink != nullptr && (state & VStream_NS::stateNoFlush) == 0) {
        sink->write(getData(), length);
        length = 0;
    } else {
        AllocMore(static_cast<unsigned long>(required() - capacity));
    }
    if (required() > capacity)
        throw VStreamException(DynamicBufferException::TooSmall);
}

void VStream::AllocMore(unsigned long extra)
{
    if (data != nullptr && !isOwned()) {
        // A fixed buffer: what was written is dropped, and writing starts
        // again at its beginning.
        state |= VStream_NS::stateOverflow;
        length = 0;
        return;
    }
    constexpr uint64_t Page = 4096;
    const uint64_t target = capacity + extra;
    uint64_t size = 0;
    // Small buffers double: from capacity 32 with 50 more needed, the target is 82 and the size
    // goes 64, 128. An empty stream starts at 32.
    if (capacity < Page) {
        size = capacity == 0 ? 32 : capacity * 2;
        while (size < target && size < Page)
            size *= 2;
    }
    // Larger targets go to a whole number of pages, strictly above the target: 5000 gives 8192,
    // and 8192 gives 12288.
    if (size < target)
        size = (target + Page) / Page * Page;
    AllocAndPreserve(static_cast<unsigned long>(size), 0xffffffffu);
}

// --- Bytes and characters ---

VStream& VStream::PutByte(char byte)
{
    GuaranteeBuffer(1);
    getData()[length++] = byte;
    return *this;
}

VStream& VStream::PutByte(char byte, unsigned long count)
{
    if (count == 0)
        return *this;
    GuaranteeBuffer(count);
    std::memset(getData() + length, byte, count);
    length += count;
    return *this;
}

VStream& VStream::PutBytes(const void* bytes, unsigned long count)
{
    if (count == 0 || bytes == nullptr)
        return *this;
    GuaranteeBuffer(count);
    std::memcpy(getData() + length, bytes, count);
    length += count;
    return *this;
}

VStream& VStream::PutChar(unsigned long code)
{
    // The order matters: the character set first, then the encoding, then the replacement
    // character. With the default pair, code 8364 comes out as '?'; a replacement character of 0
    // drops it silently.
    if (!charset->PutChar(*this, code) && !encoding->PutOutOfRangeChar(*this, code) &&
        replacementChar != 0)
        charset->PutChar(*this, static_cast<unsigned char>(replacementChar));
    return *this;
}

void VStream::putSpaces(unsigned long count) { PutByte(' ', count); }

// The width is a minimum, so a longer item is written whole. Four characters in a width of 9 leave
// 5 spaces: centerleftjustify puts 2 before and 3 after, centerrightjustify 3 before and 2 after.
// The width is cleared at the end and must be set again for the next item.
void VStream::putJustified(const std::string& item)
{
    const unsigned long pad = fieldwidth > item.size() ? fieldwidth - item.size() : 0;
    unsigned long before = 0;
    switch (justify) {
    case VStream_NS::rightjustify:
    case VStream_NS::decimaljustify:
        before = pad;
        break;
    case VStream_NS::centerleftjustify:
        before = pad / 2;
        break;
    case VStream_NS::centerrightjustify:
        before = pad - pad / 2;
        break;
    default:
        break;
    }
    putSpaces(before);
    for (char c : item)
        PutChar(static_cast<unsigned char>(c));
    putSpaces(pad - before);
    fieldwidth = 0;
}

VStream& VStream::Put(const char* text)
{
    putJustified(text != nullptr ? text : "");
    return *this;
}

// A single character is not padded, yet it uses up the field width.
VStream& VStream::Put(char c)
{
    PutChar(static_cast<unsigned char>(c));
    fieldwidth = 0;
    return *this;
}

// --- Integers ---

VStream& VStream::Put(unsigned long value, unsigned int byteWidth)
{
    switch (format) {
    case VStream_NS::base10:
    case VStream_NS::engineering:
    case VStream_NS::power10:
        return PutBase10(value, false);
    case VStream_NS::base16:
        return PutBase16(value, false, byteWidth);
    case VStream_NS::power1024:
        return PutPower1024(value, false);
    default:
        fieldwidth = 0;
        return *this;
    }
}

VStream& VStream::Put(long value, unsigned int byteWidth)
{
    // Negative hexadecimal numbers keep their two's complement bits; the other notations take a
    // magnitude and a sign. Adding 1 before the negation avoids signed overflow at the lowest
    // value: -5 gives 4, then 5.
    const bool negative = value < 0;
    if (negative && format == VStream_NS::base16)
        return PutBase16(static_cast<unsigned long>(value), true, byteWidth);
    // The most negative value's magnitude, 2 to the 63rd, fits unsigned.
    const unsigned long magnitude =
        negative ? static_cast<unsigned long>(-(value + 1)) + 1 : static_cast<unsigned long>(value);
    switch (format) {
    case VStream_NS::base10:
    case VStream_NS::engineering:
    case VStream_NS::power10:
        return PutBase10(magnitude, negative);
    case VStream_NS::base16:
        return PutBase16(magnitude, false, byteWidth);
    case VStream_NS::power1024:
        return PutPower1024(magnitude, negative);
    default:
        fieldwidth = 0;
        return *this;
    }
}

VStream& VStream::PutBase10(unsigned long value, bool negative)
{
    exponent = 0;
    const std::string digits = decimalDigits(value);
    putDecimal(digits, static_cast<unsigned int>(digits.size()), negative);
    return *this;
}

// Leading digits that only repeat the sign are skipped, 'f' for negative numbers and '0' for
// others, then filled up again to the minimum width. With a byteWidth of 2, -2 leaves "e" and
// becomes 0xfffe. The minimum never cuts digits.
VStream& VStream::PutBase16(unsigned long value, bool negative, unsigned int byteWidth)
{
    const char* hex = flag(VStream_NS::capitals) ? "0123456789ABCDEF" : "0123456789abcdef";
    const unsigned skipped = negative ? 15 : 0;
    std::string digits;
    bool leading = true;
    for (int shift = 60; shift >= 0; shift -= 4) {
        const unsigned nibble = static_cast<unsigned>((value >> shift) & 0xf);
        if (leading && nibble == skipped)
            continue;
        leading = false;
        digits += hex[nibble];
    }
    unsigned minimum = numprecision;
    if (minimum == 0 && negative)
        minimum = 2 * byteWidth;
    const char fill = negative ? hex[15] : '0';
    std::string fills;
    // Zero and -1 consist of skipped digits alone, so one fill digit stands for the number.
    if (digits.empty())
        fills += fill;
    while (fills.size() + digits.size() < minimum)
        fills += fill;
    std::string prefix;
    for (char c : hexPrefix) {
        if (c == 0)
            break;
        prefix += c;
    }
    exponent = 0;
    putJustified(prefix + fills + digits);
    return *this;
}

// Each round moves 10 low bits into `remainder`, so the value scaled by 1024 to the power
// `exponent` is integer + remainder / 2^shift. 1536 gives integer 1 and remainder 512 with shift
// 10; 512 * 10 >> 10 is 5, so the digits are "15", written as 1.500k1 by default.
VStream& VStream::PutPower1024(unsigned long value, bool negative)
{
    const uint64_t threshold = flag(VStream_NS::power1024stepup) ? 1000 : 1024;
    uint64_t integer = value;
    uint64_t remainder = 0;
    unsigned shift = 0;
    exponent = 0;
    while (integer >= threshold) {
        remainder |= (integer & 1023) << shift;
        shift += 10;
        integer >>= 10;
        ++exponent;
    }
    std::string digits = decimalDigits(integer);
    const unsigned integerDigits = static_cast<unsigned>(digits.size());
    const uint64_t mask = shift == 0 ? 0 : (uint64_t{1} << shift) - 1;
    // The shift reaches 60 at most, so the remainder times 10 still fits in 64 bits.
    for (unsigned n = 0; remainder != 0 && n < MaxPower1024FractionDigits; ++n) {
        remainder *= 10;
        digits += static_cast<char>('0' + (remainder >> shift));
        remainder &= mask;
    }
    putDecimal(digits, integerDigits, negative);
    return *this;
}

VStream& VStream::PutDigits(char* digits, unsigned int integerDigits, unsigned int fractionDigits,
                            bool negative)
{
    // The fraction comes first in the input, so "521" with one integer and two fraction digits
    // turns into "125", that is 1.25.
    std::string ordered(digits, digits + integerDigits + fractionDigits);
    std::reverse(ordered.begin(), ordered.end());
    putDecimal(ordered, integerDigits, negative);
    return *this;
}

// --- The decimal writer ---

void VStream::putDecimal(std::string digits, unsigned int integerDigits, bool negative)
{
    using namespace VStream_NS;
    const bool scientific = format == engineering || format == power10;
    size_t nInt = std::max(integerDigits, 1u);
    if (digits.size() < nInt)
        digits.insert(0, nInt - digits.size(), '0');

    // Moves the point behind the first significant digit and counts the move in the exponent:
    // 12345 gets exponent 4, and 0.00123 drops three zeros for exponent -3. Zero has no such digit
    // and keeps its exponent.
    if (scientific) {
        if (nInt > 1) {
            exponent += static_cast<int32_t>(nInt - 1);
            nInt = 1;
        } else if (digits[0] == '0') {
            const size_t first = digits.find_first_not_of('0');
            if (first != std::string::npos) {
                exponent -= static_cast<int32_t>(first);
                digits.erase(0, first);
            }
        }
        if (format == engineering) {
            // The remainder is brought into 0 to 2 for negative exponents as well. Exponent -4
            // gives r = 2, so it becomes -6 with three integer digits: 0.00012 is written as
            // 120.0e-6 by default.
            const int32_t r = ((exponent % 3) + 3) % 3;
            exponent -= r;
            nInt += static_cast<size_t>(r);
            if (digits.size() < nInt)
                digits.append(nInt - digits.size(), '0');
        }
    }

    size_t kept = 0;
    size_t dec = 0;
    // decprecision counts digits after the point and wins over numprecision, which counts all
    // digits. `kept` is never below nInt, so integer digits are not rounded away: 12345 with
    // numprecision 3 stays 12345. With 18 integer digits, a decprecision of 5 is cut to 2 to stay
    // within 20.
    auto evaluate = [&] {
        size_t precision = std::min(numprecision, MaxPrecision);
        if (precision == 0)
            precision = scientific || format == power1024 ? 4 : digits.size();
        if (decprecision == 0) {
            kept = std::max(precision, nInt);
            dec = kept - nInt;
        } else {
            dec = decprecision;
            kept = nInt + dec;
            if (kept > MaxPrecision) {
                dec = nInt >= MaxPrecision ? 0 : MaxPrecision - nInt;
                kept = nInt + dec;
            }
        }
    };
    // Rounds (or cuts) the digits to `kept`; true when a rounding was done.
    auto reduce = [&] {
        if (kept >= digits.size())
            return false;
        const bool up = !flag(truncate) && digits[kept] >= '5';
        digits.resize(kept);
        if (flag(truncate))
            return false;
        // A carry out of the front makes the integer part longer: 9.996 with decprecision 2
        // becomes "1000" with nInt 2. This is why evaluate() runs again after a rounding, here
        // giving 10.00.
        if (up && incrementLast(digits, digits.size())) {
            digits.insert(0, 1, '1');
            ++nInt;
        }
        return true;
    };

    evaluate();
    if (reduce()) {
        if (format == power1024) {
            const std::string whole = digits.substr(0, nInt);
            // Rounding can reach the next unit: 1048575 is 1023.999 units of 1024 and rounds to
            // 1024, which is rewritten as 1.000k2.
            if (whole == "1024") {
                digits = "1";
                nInt = 1;
                ++exponent;
            } else if (whole == "1000" && flag(power1024stepup)) {
                // With the earlier step, 1000 counts as the next unit too, and 1000 / 1024 is
                // 0.9765625. These fresh digits need their own rounding, to 0.977 by default.
                digits = "09765625";
                nInt = 1;
                ++exponent;
                evaluate();
                reduce();
            }
        }
        evaluate();
    }

    std::string integer = digits.substr(0, nInt);
    std::string fraction = digits.substr(nInt, dec);
    if (fraction.size() < dec)
        fraction.append(dec - fraction.size(), '0');

    if (nInt > 3 && !flag(no1000sep)) {
        std::string grouped;
        for (size_t i = 0; i < integer.size(); ++i) {
            // A separator goes in wherever the digits still to come are a multiple of three:
            // 1234567 gets one before index 1 and one before index 4.
            if (i != 0 && (integer.size() - i) % 3 == 0)
                grouped += thousandsSeparator;
            grouped += integer[i];
        }
        integer = grouped;
    }

    std::string suffix;
    if ((scientific || format == power1024) && !flag(noexponent)) {
        if (format == power1024)
            suffix += flag(capitals) ? 'K' : 'k';
        else
            suffix += flag(capitals) ? 'E' : 'e';
        if (exponent < 0)
            suffix += '-';
        else if (flag(showpositiveexponent))
            suffix += '+';
        std::string number = decimalDigits(static_cast<uint64_t>(std::llabs(exponent)));
        const size_t width = std::min(expprecision, MaxExponentDigits);
        if (number.size() < width)
            number.insert(0, width - number.size(), '0');
        suffix += number;
    }

    std::string sign;
    if (negative) {
        if (!flag(nonegative))
            sign = "-";
    } else if (flag(showpositive)) {
        sign = "+";
    }

    // 0.5 becomes ".5", but a plain 0 has no fraction and keeps its digit.
    if (flag(noleadzero) && dec > 0 && integer == "0")
        integer.clear();

    const bool point = dec > 0 || flag(showdecimalpoint);
    std::string body = sign + integer;
    const size_t integerLength = body.size();
    if (point)
        body += decimalPoint;
    body += fraction + suffix;

    // Here the field width covers only the sign and integer part, so decimal points line up: in a
    // width of 5, 1.5 gets 4 spaces and -12.25 gets 2.
    if (justify == decimaljustify) {
        putSpaces(fieldwidth > integerLength ? fieldwidth - integerLength : 0);
        for (char c : body)
            PutChar(static_cast<unsigned char>(c));
        fieldwidth = 0;
        return;
    }
    putJustified(body);
}

// --- Doubles ---

VStream& VStream::Put(double value)
{
    const bool negative = value < 0;
    // Hexadecimal shows the bit pattern of the double, not its value: 1.0 is 0x3ff0000000000000.
    // As this comes first, NaN and infinity are shown as bits too.
    if (format == VStream_NS::base16) {
        uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof(bits));
        return PutBase16(bits, false, 8);
    }
    // NaN and too large magnitudes must be gone before the casts to an integer below, which are
    // undefined for them. NaN would pass the range test, since its comparisons are false.
    if (std::isnan(value)) {
        putJustified(NotANumberText);
        return *this;
    }
    if (std::isinf(value)) {
        putJustified(negative ? NegativeInfinityText : InfinityText);
        return *this;
    }
    const double magnitude = std::fabs(value);
    if (magnitude >= TwoToThe64) {
        putJustified(negative ? NegativeOutOfRangeText : OutOfRangeText);
        return *this;
    }
    // This notation works on the integer part alone, so 1536.9 is written like 1536.
    if (format == VStream_NS::power1024)
        return PutPower1024(static_cast<unsigned long>(magnitude), negative);

    const uint64_t whole = static_cast<uint64_t>(magnitude);
    std::string digits = decimalDigits(whole);
    size_t nInt = digits.size();
    // The fraction is held in units of 2^-60, which leaves room to multiply by 10 in 64 bits. 0.5
    // is 2^59; times 10 it is 5 * 2^60, so the digit is 5 and nothing remains.
    uint64_t fraction = static_cast<uint64_t>(std::ldexp(magnitude - static_cast<double>(whole), 60));
    constexpr uint64_t FractionMask = (uint64_t{1} << 60) - 1;
    for (unsigned n = 0; fraction != 0 && n < MaxFractionDigitsOfDouble; ++n) {
        fraction *= 10;
        digits += static_cast<char>('0' + (fraction >> 60));
        fraction &= FractionMask;
    }
    // At most 15 significant digits, a lone integer 0 not counted.
    const size_t first = (nInt == 1 && digits[0] == '0') ? 1 : 0;
    // Hides the binary error of decimal fractions: 0.3 is stored as 0.29999999999999998..., and
    // rounding to 15 digits carries back to 0.3. Dropped digits become '0' and are not removed,
    // because integer digits must keep their place: 2 to the 63rd is written as
    // 9223372036854780000.
    if (digits.size() - first > DoubleSignificantDigits) {
        const size_t keep = first + DoubleSignificantDigits;
        const bool up = digits[keep] >= '5';
        std::fill(digits.begin() + static_cast<long>(keep), digits.end(), '0');
        if (up && incrementLast(digits, keep)) {
            digits.insert(0, 1, '1');
            ++nInt;
        }
    }
    // Only fraction zeros go. With no precision set, base10 writes every digit it is given.
    while (digits.size() > nInt && digits.back() == '0')
        digits.pop_back();
    exponent = 0;
    putDecimal(digits, static_cast<unsigned int>(nInt), negative);
    return *this;
}

// --- Flushing and tags ---

void VStream::Flush()
{
    if (sink != nullptr)
        sink->write(getData(), length);
    length = 0;
}

void VStream::Discard()
{
    state &= ~VStream_NS::stateOverflow;
    length = 0;
}

// Clearing both bits first keeps a text that does not end in '>' from getting back the end of an
// earlier tag.
void VStream::PopEOT()
{
    state &= ~(VStream_NS::statePoppedGt | VStream_NS::statePoppedSlash);
    length = charset->PopEOT(*this, length);
}

// The '/' must go before the '>' to restore "/>". Each bit is cleared once its character is
// written, so a second call adds nothing.
void VStream::PushEOT()
{
    if ((state & VStream_NS::statePoppedSlash) != 0) {
        PutChar('/');
        state &= ~VStream_NS::statePoppedSlash;
    }
    if ((state & VStream_NS::statePoppedGt) != 0) {
        PutChar('>');
        state &= ~VStream_NS::statePoppedGt;
    }
}

int VStream::GetHexPrefixChar(unsigned int index) const
{
    return index < sizeof(hexPrefix) ? hexPrefix[index] : 0;
}

// A 0 ends the prefix for PutBase16(), so setting index 0 to 0 turns the prefix off. Other indexes
// than 0 to 3 are ignored.
void VStream::SetHexPrefixChar(unsigned int index, char c)
{
    if (index < sizeof(hexPrefix))
        hexPrefix[index] = c;
}
