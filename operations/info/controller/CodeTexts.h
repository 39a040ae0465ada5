// A reply code and the attribute value it stands for, kept as constant
// tables with one lookup.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Operations {

struct CodeText {
    uint32_t code;
    const char* text;
};

// The text of `code` in `table`; `otherwise` for a code the table lacks.
template <std::size_t N>
std::string textForCode(const CodeText (&table)[N], uint32_t code, const char* otherwise = "")
{
    for (const CodeText& entry : table)
        if (entry.code == code)
            return entry.text;
    return otherwise;
}

} // namespace Operations
