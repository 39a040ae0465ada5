/*
 * Changes the case of ASCII letters in place, whatever the locale, so the length stays the same;
 * null comes back as null.
 */
#include "fsaapi/os/FauxStrings.h"

char* FA_strupr(char* text)
{
    if (text == nullptr)
        return text;
    for (char* c = text; *c != '\0'; ++c)
        if (*c >= 'a' && *c <= 'z')
            *c = static_cast<char>(*c - 'a' + 'A');
    return text;
}

char* FA_strlwr(char* text)
{
    if (text == nullptr)
        return text;
    for (char* c = text; *c != '\0'; ++c)
        if (*c >= 'A' && *c <= 'Z')
            *c = static_cast<char>(*c - 'A' + 'a');
    return text;
}
