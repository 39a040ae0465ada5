// The class test of the object tree compares whole names, case included.
// Most tests ask an object for a class it is not, and their names differ
// in the first letter: that letter is compared before the whole name.
#pragma once

#include <cstring>

inline bool isClassName(const char* asked, const char* own)
{
    return asked != nullptr && asked[0] == own[0] && std::strcmp(asked, own) == 0;
}
