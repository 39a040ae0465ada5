/*
 * Reads at most `limit` bytes of a file into a string; the first-line reader cuts that text at its
 * newline, so a longer line comes back truncated.
 */
#include "fsaapi/os/FauxTextFile.h"

#include <fstream>
#include <vector>

bool faux_ReadTextFile(const std::string& path, size_t limit, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::vector<char> buffer(limit);
    in.read(buffer.data(), static_cast<std::streamsize>(limit));
    // A file shorter than the limit ends the read early; gcount gives the bytes really stored.
    text.assign(buffer.data(), static_cast<size_t>(in.gcount()));
    return true;
}

bool faux_ReadFirstLine(const std::string& path, size_t limit, std::string& line)
{
    if (!faux_ReadTextFile(path, limit, line))
        return false;
    const size_t end = line.find('\n');
    if (end != std::string::npos)
        line.erase(end);
    return true;
}
