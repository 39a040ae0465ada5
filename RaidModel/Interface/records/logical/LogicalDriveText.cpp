#include "RaidModel/Interface/records/logical/LogicalDriveText.h"

#include "RaidModel/Interface/serialisation/ElementReader.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool allDigits(const char* text, int (*test)(int))
{
    if (*text == '\0')
        return false;
    for (const char* p = text; *p != '\0'; ++p)
        if (!test(static_cast<unsigned char>(*p)))
            return false;
    return true;
}

uint64_t parseWhole(const char* digits, int base)
{
    errno = 0;
    char* end = nullptr;
    unsigned long long value = std::strtoull(digits, &end, base);
    if (errno != 0 || end == digits || *end != '\0')
        return 0;
    return value;
}

}  // namespace

std::string uniqueIDText(uint64_t uniqueID)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%08X", static_cast<unsigned>(uniqueID & 0xffffffffULL));
    return text;
}

uint64_t parseUniqueID(const char* text)
{
    if (text == nullptr)
        return 0;
    if ((text[0] == '0') && (text[1] == 'x' || text[1] == 'X'))
        return allDigits(text + 2, std::isxdigit) ? parseWhole(text + 2, 16) : 0;
    if (std::strlen(text) == 8 && allDigits(text, std::isxdigit))
        return parseWhole(text, 16);
    return allDigits(text, std::isdigit) ? parseWhole(text, 10) : 0;
}

namespace {

// A size written with a fraction or an exponent (614400.0, 6.144e5, any
// form strtod takes), read as the attribute list's GetU64 reads it: the
// number's whole part. Blanks may follow it, nothing else. No number, an
// infinity, a whole part past 64 bits or a sign is refused: only whole
// numbers are taken back as the 32-bit patterns of older files, and a
// negative fraction (-0.5) would read as a size of 0, the whole free
// space.
bool floatingSavedSize(const char* text, uint64_t& size)
{
    const char* start = text;
    while (std::isspace(static_cast<unsigned char>(*start)))
        ++start;
    if (*start == '-' || *start == '+')
        return false;
    char* end = nullptr;
    const double whole = std::trunc(std::strtod(text, &end));
    if (end == text || !std::isfinite(whole))
        return false;
    while (std::isspace(static_cast<unsigned char>(*end)))
        ++end;
    if (*end != '\0' || whole < 0.0 || whole >= 18446744073709551616.0)
        return false;
    size = static_cast<uint64_t>(whole);
    return true;
}

}  // namespace

bool parseSavedSize(const char* text, uint64_t& size)
{
    uint64_t magnitude = 0;
    bool negative = false;
    if (text == nullptr)
        return false;
    if (!wholeDecimal(text, magnitude, negative))
        return floatingSavedSize(text, size);
    if (!negative) {
        size = magnitude;
        return true;
    }
    // Only the 32-bit values older writers could produce are taken back;
    // none wrote "-0".
    if (magnitude == 0 || magnitude > 0x80000000ULL)
        return false;
    size = 0x100000000ULL - magnitude;
    return true;
}

bool savedSizeBlocks(uint64_t size, int32_t unit, uint64_t headroom, uint64_t& blocks)
{
    static constexpr unsigned shifts[] = {11, 21, 31}; // MB, GB, TB
    if (unit < 0 || unit > 2 || size > ((UINT64_MAX - headroom) >> shifts[unit]))
        return false;
    blocks = size << shifts[unit];
    return true;
}

bool savedSizeFitsBlocks(uint64_t size, int32_t unit, bool framework)
{
    // A framework-family controller makes the size as a count of MB of
    // 512-byte blocks, whatever the unit; a firmware-API adapter in its
    // unit and 10 MB more.
    constexpr uint64_t Allowance = 10 * 2048;
    uint64_t blocks = 0;
    if (framework)
        return savedSizeBlocks(size, 0, 0, blocks);
    // An unknown unit plays no size of its own.
    if (unit < 0 || unit > 2)
        return true;
    return savedSizeBlocks(size, unit, Allowance, blocks);
}
