// A whole file read into a text, or written from one, byte for byte (a
// file that cannot be read reads as empty).
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace TestSupport {

inline std::string readWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeWholeFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace TestSupport
