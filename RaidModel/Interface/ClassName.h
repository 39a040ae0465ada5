// The class test of the object tree compares whole names, case included.
#pragma once

#include <cstring>

inline bool isClassName(const char* asked, const char* own)
{
    return asked != nullptr && std::strcmp(asked, own) == 0;
}
