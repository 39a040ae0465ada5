// Whether a text equals one of a list of texts.
#pragma once

#include <initializer_list>
#include <string>

namespace Common {

inline bool isOneOf(const std::string& value, std::initializer_list<const char*> values)
{
    for (const char* candidate : values)
        if (value == candidate)
            return true;
    return false;
}

} // namespace Common
