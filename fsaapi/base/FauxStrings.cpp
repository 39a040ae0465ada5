#include "fsaapi/base/FauxStrings.h"

namespace {

// Moves each byte from `first` to `last` by `shift`, in place.
char* shiftRange(char* text, char first, char last, int shift)
{
    if (text == nullptr)
        return text;
    for (char* c = text; *c != '\0'; ++c)
        if (*c >= first && *c <= last)
            *c = static_cast<char>(*c + shift);
    return text;
}

} // namespace

char* FA_strupr(char* text) { return shiftRange(text, 'a', 'z', 'A' - 'a'); }
char* FA_strlwr(char* text) { return shiftRange(text, 'A', 'Z', 'a' - 'A'); }
