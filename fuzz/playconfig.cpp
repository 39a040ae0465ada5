// Saved configurations played back from outside, through the program's
// entry on the simulated "mixed" machine: the first byte chooses a plain
// playback or one forced over the configuration in place, the rest is the
// saved configuration file.
#include "fuzz/FuzzProgram.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    std::vector<std::string> words = {"PLAYCONFIG", FuzzProgram::InputWord, "play.log"};
    if ((data[0] & 1) != 0) {
        words.push_back("FORCE");
        words.push_back("ALL");
    }
    FuzzProgram::run(words, std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    return 0;
}
