#include "RaidModel/Interface/records/logical/LogicalDriveText.h"

#include <cctype>
#include <cerrno>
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

uint64_t parseSavedSize(const char* text)
{
    if (text == nullptr)
        return 0;
    while (std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    if (*text == '-') {
        if (!allDigits(text + 1, std::isdigit))
            return 0;
        uint64_t magnitude = parseWhole(text + 1, 10);
        // Only the 32-bit values older writers could produce are taken back.
        if (magnitude == 0 || magnitude > 0x80000000ULL)
            return 0;
        return 0x100000000ULL - magnitude;
    }
    if (*text == '+')
        ++text;
    return allDigits(text, std::isdigit) ? parseWhole(text, 10) : 0;
}
