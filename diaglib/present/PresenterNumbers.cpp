/*
 * Formats numbers for display: percentages, increments, hexadecimal text as decimal, and byte
 * counts scaled to a unit. The size functions share one unit table and pass the chosen unit
 * between them as a decimal exponent.
 */
#include "common/text/Conversion.h"
#include "diaglib/present/CKWTPresenter.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

namespace KVXSDL_PRIVATE {

// The number is printed as it stands, not multiplied by 100: "45.678" with one decimal gives
// "45.7%". Text that does not start with a number counts as zero.
std::string __toPercent(const std::string& text, int decimals)
{
    const float number = static_cast<float>(std::strtod(text.c_str(), nullptr));
    char buffer[512];
    std::snprintf(buffer, sizeof(buffer), "%.*f%%", decimals < 0 ? 0 : decimals, static_cast<double>(number));
    return buffer;
}

std::string __increment(const std::string& text)
{
    unsigned int number = 0;
    KVXCOMMON::toNumber(number, text);
    return std::to_string(number + 1u);
}

// Reads the text as hexadecimal, with or without "0x", so "1F" gives 31. Text without a leading
// hexadecimal number gives 0.
unsigned long long __toDecimalVal(const std::string& text)
{
    unsigned long long number = 0;
    if (std::sscanf(text.c_str(), "%llx", &number) != 1)
        return 0;
    return number;
}

std::string __toDecimal(const std::string& text) { return std::to_string(__toDecimalVal(text)); }

} // namespace KVXSDL_PRIVATE

namespace KVXCOMMON {

void toNumber(unsigned int& out, const std::string& text) { Conversion::toNumber(out, text); }

namespace {

struct UnitStep {
    unsigned int exponent;
    unsigned long long base1024;
    unsigned long long base1000;
    const char* plain;
    const char* binary;
};

// Largest unit first, because the automatic choice takes the first one the size reaches.
constexpr UnitStep kUnits[] = {
    {15, 1ull << 50, 1000000000000000ull, " PB", " PiB"},
    {12, 1ull << 40, 1000000000000ull, " TB", " TiB"},
    {9, 1ull << 30, 1000000000ull, " GB", " GiB"},
    {6, 1ull << 20, 1000000ull, " MB", " MiB"},
    {3, 1ull << 10, 1000ull, " KB", " KiB"},
};

const UnitStep* unitOf(unsigned int exponent)
{
    for (const UnitStep& unit : kUnits)
        if (unit.exponent == exponent)
            return &unit;
    return nullptr;
}

} // namespace

// An exponent of 0 on entry asks for an automatic choice, one from the table forces that unit, and
// any other leaves plain bytes. On return it holds the unit used, 0 for bytes. Negative sizes
// count as zero.
std::string ByteToString(long long bytes, bool base1024, unsigned int& exponent, bool alwaysOneDecimal,
                         bool neverDecimal)
{
    const unsigned long long v = bytes < 0 ? 0ull : static_cast<unsigned long long>(bytes);
    unsigned long long whole = v;
    unsigned long long tenth = 0;
    unsigned int chosen = 0;
    for (const UnitStep& unit : kUnits) {
        const unsigned long long u = base1024 ? unit.base1024 : unit.base1000;
        if ((exponent == 0 && v >= u) || exponent == unit.exponent) {
            chosen = unit.exponent;
            // The tenth is cut, not rounded, so it never reaches 10: 2047 bytes in base 1024 give
            // 1 and 9.
            whole = v / u;
            // (v mod u) * 10 stays below 2^64 for every unit up to 2^50.
            tenth = base1024 ? ((v % u) * 10) / u : (v % u) / (u / 10);
            break;
        }
    }
    exponent = chosen;
    std::string text = std::to_string(whole);
    if (alwaysOneDecimal || (tenth != 0 && !neverDecimal))
        text += "." + std::to_string(tenth);
    return text;
}

std::string ByteToStringWithUnit(long long bytes, bool base1024, bool oneDecimal, bool plainUnitNames)
{
    unsigned int exponent = 0;
    // oneDecimal settles both flags: 1536 bytes in base 1024 give "1.5 KiB" with it and "1 KiB"
    // without. Sizes below the first unit get no suffix.
    std::string text = ByteToString(bytes, base1024, exponent, oneDecimal, !oneDecimal);
    if (const UnitStep* unit = unitOf(exponent))
        text += (base1024 && !plainUnitNames) ? unit->binary : unit->plain;
    return text;
}

} // namespace KVXCOMMON
