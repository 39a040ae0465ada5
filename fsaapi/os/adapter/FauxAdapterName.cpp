/*
 * Validates adapter names and turns them into lower-case copies and device paths. The OEM type of
 * the process picks the prefix a valid name must start with; a type without a prefix makes every
 * name invalid. The two copying functions empty a usable buffer first, so refused input leaves an
 * empty text, and they leave the validity check to a separate call.
 */
#include "fsaapi/os/adapter/FauxAdapterName.h"

#include "fsaapi/os/services/FaosServices.h"
#include "fsaapi/base/FauxStrings.h"
#include "platform/Kernel.h"

#include <cctype>
#include <cstring>
#include <regex.h>
#include <string>

char* FsaUxGetDeviceNamePrefix(char* buffer)
{
    const char* prefix = "";
    switch (faos_GetOEMWithNoContext()) {
    case 1:
        prefix = "aac";
        break;
    case 3:
        prefix = "vur";
        break;
    case 4:
        prefix = "zkn";
        break;
    default:
        break;
    }
    std::strcpy(buffer, prefix);
    return buffer;
}

int faux_IsAdapterNameValid(const char* name)
{
    if (name == nullptr)
        return 0;
    char prefix[4];
    FsaUxGetDeviceNamePrefix(prefix);
    const size_t prefixLength = std::strlen(prefix);
    // Stops after 16 characters, enough to recognise a name that is too long without reading
    // further.
    const size_t length = strnlen(name, FAUX_MAX_ADAPTER_NAME + 1);
    if (prefixLength == 0 || length > FAUX_MAX_ADAPTER_NAME || length <= prefixLength)
        return 0;
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        // With the prefix "aac", "AAC12" passes: its first three letters match once lower-cased,
        // and 1 and 2 are digits.
        if (i < prefixLength ? std::tolower(c) != prefix[i] : !std::isdigit(c))
            return 0;
    }
    return 1;
}

void faux_mbAdapterNameFromWide(const wchar_t* wide, char* buffer, size_t size)
{
    if (buffer == nullptr || size == 0)
        return;
    buffer[0] = '\0';
    if (size <= 16 || wide == nullptr)
        return;
    size_t i = 0;
    for (; i + 1 < size && wide[i] != 0; ++i)
        buffer[i] = static_cast<char>(static_cast<unsigned char>(wide[i]));
    buffer[i] = '\0';
    FA_strlwr(buffer);
}

void faux_mbFullAdapterName(const char* name, char* buffer, size_t size)
{
    if (buffer == nullptr || size == 0)
        return;
    buffer[0] = '\0';
    if (size <= 100 || name == nullptr)
        return;
    std::string lower(name);
    FA_strlwr(&lower[0]);
    const std::string path = Platform::path("/dev") + "/" + lower;
    // Equal sizes are refused too, as the terminating null needs a byte: 101 bytes hold a path of
    // at most 100 characters.
    if (path.size() >= size)
        return;
    std::memcpy(buffer, path.c_str(), path.size() + 1);
}

int faux_MatchString(const char* text, const char* pattern)
{
    if (text == nullptr || pattern == nullptr)
        return 0;
    regex_t compiled;
    if (regcomp(&compiled, pattern, REG_EXTENDED) != 0)
        return 0;
    regmatch_t match;
    const int found = regexec(&compiled, text, 1, &match, 0);
    regfree(&compiled);
    // The pattern "a+" in "baac" gives 3; an empty match at the start gives 0, just like no match.
    return found == 0 ? static_cast<int>(match.rm_eo) : 0;
}
