// Saved configurations played back from outside, through the program's
// entry on the simulated "mixed" machine: the first byte chooses a plain
// playback or one forced over the configuration in place, the rest is the
// saved configuration file.
//
// The line is one PLAYCONFIG takes whatever the file holds, so every input
// reaches the playback: its first step opens the log and every step after
// writes a line into it (the argument check only tries the log and leaves
// no file). A run that leaves no log stopped before the playback, and the
// target says so and stops.
#include "fuzz/FuzzProgram.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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
    if (FuzzProgram::leftFile("/var/log/play.log").empty()) {
        std::fputs("playconfig: PLAYCONFIG stopped before its playback (no line in its log)\n", stderr);
        std::abort();
    }
    return 0;
}
