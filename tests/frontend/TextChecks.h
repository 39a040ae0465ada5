// Looks into a command's printed text: whether a part stands in it, and
// how often (overlapping places counted).
#pragma once

#include <cstddef>
#include <string>

namespace FrontendTest {

inline bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

inline bool has(const std::string& text, const std::string& part) { return contains(text, part); }

inline std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

} // namespace FrontendTest
