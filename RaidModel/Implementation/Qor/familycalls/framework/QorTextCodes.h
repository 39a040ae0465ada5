// Framework attribute texts as numbers and codes: a table of (text, code)
// rows looked up by exact text, decimal numbers read from attribute texts
// (a fraction is dropped, a text that is not a number reads as 0), and the
// display form of a value.
#pragma once

#include "RaidModel/Implementation/Qor/familycalls/framework/QorAttributeText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace QorTextCodes {

struct TextCode {
    const char* value;
    int code;
};

template <std::size_t N>
bool codeOf(const TextCode (&table)[N], std::string_view value, int& code)
{
    for (const TextCode& row : table) {
        if (value == row.value) {
            code = row.code;
            return true;
        }
    }
    return false;
}

inline uint64_t numberOf(const std::string& text) { return std::strtoull(text.c_str(), nullptr, 10); }

inline int32_t signedNumberOf(const std::string& text)
{
    return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

inline std::string displayed(std::string_view name, const std::string& value)
{
    return TranslateAttributeValue(name, value);
}

} // namespace QorTextCodes
