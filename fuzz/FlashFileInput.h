// The input of the flash_files target: the first byte picks one of the
// image and data file command lines of the update and pass-through
// commands, the rest is the file it names. Run through the program's entry
// on the simulated "mixed" machine (controller 1 of the framework family,
// controller 2 a firmware-API adapter).
#pragma once

#include "fuzz/FuzzProgram.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace FlashFileInput {

inline const std::vector<std::vector<std::string>>& lines()
{
    static const std::vector<std::vector<std::string>> Lines = {
        {"ROMUPDATE", "1", "@", "noprompt"},
        {"IMAGEUPDATE", "1", "DEVICE", "0", "7", "32768", "@", "noprompt"},
        {"IMAGEUPDATE", "2", "DEVICE", "0", "0", "16384", "@", "7", "noprompt"},
        {"EXPANDERUPGRADE", "1", "ENCLOSURE", "0", "2", "0", "4096", "EXPANDER", "@", "7", "noprompt"},
        {"EXPANDERUPGRADE", "2", "ENCLOSURE", "1", "0", "4096", "EXPANDER", "@", "7", "noprompt"},
        {"SEEPROM", "1", "UPDATE", "@"},
        {"SEEPROM", "2", "UPDATE", "@"},
        {"RESTORE", "2", "@", "noprompt"},
        {"PASSTHROUGH", "1", "0", "0", "write", "512", "[", "3B", "02", "00", "00", "00", "00", "00", "02", "00",
         "00", "]", "@", "noprompt"},
        {"PASSTHROUGH", "2", "0", "1", "write", "512", "[", "3B", "02", "00", "00", "00", "00", "00", "02", "00",
         "00", "]", "@", "noprompt"},
    };
    return Lines;
}

// The line an input picks; an empty input picks none.
inline const std::vector<std::string>* lineOf(const uint8_t* data, size_t size)
{
    return size == 0 ? nullptr : &lines()[data[0] % lines().size()];
}

// Runs the input's line on its file; the program's exit code, or -1 when
// the input picks no line.
inline int run(const uint8_t* data, size_t size)
{
    const std::vector<std::string>* line = lineOf(data, size);
    if (line == nullptr)
        return -1;
    return FuzzProgram::run(*line, std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
}

} // namespace FlashFileInput
