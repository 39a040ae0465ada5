// The image and data files of the update and pass-through commands from
// outside, through the program's entry on the simulated "mixed" machine
// (controller 1 of the framework family, controller 2 a firmware-API
// adapter): the first byte picks the command line, the rest is the file it
// names.
#include "fuzz/FuzzProgram.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

const std::vector<std::vector<std::string>> Lines = {
    {"ROMUPDATE", "1", "@", "noprompt"},
    {"IMAGEUPDATE", "1", "DEVICE", "0", "7", "32768", "@", "noprompt"},
    {"IMAGEUPDATE", "2", "DEVICE", "0", "0", "16384", "@", "7", "noprompt"},
    {"EXPANDERUPGRADE", "1", "ENCLOSURE", "0", "2", "0", "4096", "EXPANDER", "@", "7", "noprompt"},
    {"EXPANDERUPGRADE", "2", "ENCLOSURE", "1", "0", "4096", "EXPANDER", "@", "7", "noprompt"},
    {"SEEPROM", "1", "UPDATE", "@"},
    {"SEEPROM", "2", "UPDATE", "@"},
    {"RESTORE", "2", "@", "noprompt"},
    {"PASSTHROUGH", "1", "0", "0", "write", "512", "[", "3B", "02", "00", "00", "00", "00", "00", "02", "00", "00", "]",
     "@", "noprompt"},
    {"PASSTHROUGH", "2", "0", "1", "write", "512", "[", "3B", "02", "00", "00", "00", "00", "00", "02", "00", "00", "]",
     "@", "noprompt"},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    FuzzProgram::run(Lines[data[0] % Lines.size()], std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    return 0;
}
