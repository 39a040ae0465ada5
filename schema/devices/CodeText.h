// Code-to-text maps of the device classes: each map is a constexpr table of
// these records and answers through textOfCode, which gives the map's
// default for every code the table does not name.
#pragma once

#include <cstddef>

namespace Schema {

struct CodeText {
    unsigned int code;
    const char* text;
};

template <std::size_t N>
constexpr const char* textOfCode(const CodeText (&table)[N], unsigned int code, const char* fallback)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (table[i].code == code)
            return table[i].text;
    }
    return fallback;
}

} // namespace Schema
