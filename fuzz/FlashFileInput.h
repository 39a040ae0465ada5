// The input of the flash_files target: the first byte picks one of the
// image and data file command lines of the update, restore and
// pass-through commands, the rest is the file it names (a restore's is
// built from it, see fileOf). Run through the program's entry
// on the simulated "mixed" machine (controller 1 of the framework family,
// controller 2 a firmware-API adapter).
#pragma once

#include "frontend/commands/saved/ConfigurationImage.h"
#include "fuzz/FuzzProgram.h"
#include "fuzz/ImageKeepingLibrary.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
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

inline bool restores(const std::vector<std::string>& line)
{
    return line[0] == "RESTORE";
}

// The file of a line taking the input's bytes after its first. A restore
// reads a whole configuration image, larger than an input grows: its file
// is a header and a fill rule, the byte after the first. A rule of 0 leaves
// the header the whole file; any other value fills the file past the header
// with that byte up to the image's size.
inline std::string fileOf(const std::vector<std::string>& line, const uint8_t* data, size_t size)
{
    std::string file(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (!restores(line) || file.empty())
        return file;
    const char fill = file[0];
    file.erase(0, 1);
    if (fill != 0 && file.size() < Frontend::ConfigurationImageSize)
        file.resize(Frontend::ConfigurationImageSize, fill);
    return file;
}

// Runs the input's line on its file; the program's exit code, or -1 when
// the input picks no line. A restore runs with a library whose
// controllers keep a configuration image, so that it gets past the image.
inline int run(const uint8_t* data, size_t size)
{
    const std::vector<std::string>* line = lineOf(data, size);
    if (line == nullptr)
        return -1;
    const FuzzProgram::LibraryMaker library =
        restores(*line) ? +[] { return std::unique_ptr<NexlorPlugin>(new (std::nothrow) ImageKeepingLibrary()); }
                        : FuzzProgram::backEnd;
    return FuzzProgram::run(*line, fileOf(*line, data, size), library);
}

} // namespace FlashFileInput
