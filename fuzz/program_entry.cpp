// The program's command lines from outside, on the simulated "mixed"
// machine (fuzz/ProgramEntryInput.h gives how an input makes a line and
// its input file).
#include "fuzz/ProgramEntryInput.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ProgramEntryInput::run(data, size);
    return 0;
}
