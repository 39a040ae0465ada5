// Captures what a function writes to a stdio stream.
#pragma once

#include <cstdio>
#include <string>

namespace RaidLibTest {

template <class Write>
std::string captureStream(Write write)
{
    FILE* stream = std::tmpfile();
    if (stream == nullptr)
        return {};
    write(stream);
    std::fflush(stream);
    std::string text;
    std::rewind(stream);
    char chunk[512];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, stream)) > 0)
        text.append(chunk, got);
    std::fclose(stream);
    return text;
}

} // namespace RaidLibTest
