// Saved configurations played back from outside (fuzz/PlayconfigInput.h).
//
// The line is one PLAYCONFIG takes whatever the file holds, so every input
// reaches the playback: its first step opens the log and every step after
// writes a line into it (the argument check only tries the log and leaves
// no file). A run that leaves no log stopped before the playback, and the
// target says so and stops.
#include "fuzz/PlayconfigInput.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    PlayconfigInput::run(data, size);
    if (FuzzProgram::leftFile("/var/log/play.log").empty()) {
        std::fputs("playconfig: PLAYCONFIG stopped before its playback (no line in its log)\n", stderr);
        std::abort();
    }
    return 0;
}
