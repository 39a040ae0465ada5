// The image and data files of the update and pass-through commands from
// outside, through the program's entry on the simulated "mixed" machine
// (fuzz/FlashFileInput.h gives the lines and how an input picks one).
#include "fuzz/FlashFileInput.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FlashFileInput::run(data, size);
    return 0;
}
