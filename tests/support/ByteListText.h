// The text a decoded BYTE [] member holds for a run of bytes: each byte as
// "0x" and two upper-case hexadecimal digits, separated by one blank.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace TestSupport {

inline std::string byteListText(const std::vector<uint8_t>& bytes)
{
    std::string text;
    char item[8];
    for (uint8_t b : bytes) {
        std::snprintf(item, sizeof item, text.empty() ? "0x%02X" : " 0x%02X", b);
        text += item;
    }
    return text;
}

} // namespace TestSupport
