// A whole GETCONFIG run (every part listed) on a simulated machine of one
// controller, in which the input changes the controller's answers after
// the simulated controller made them (fuzz/InputAnswerAlteration.h): a
// firmware-API adapter in RAID mode or in HBA mode, a framework-family
// array controller, or one behind the aacraid driver, as the first byte
// picks. The run may report what it finds wrong, but never overruns,
// leaks, crashes or walks for ever.
#include "fuzz/AlteredAnswersRun.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    AlteredAnswersRun::run({"GETCONFIG", "1", "AL"}, data[0], data + 1, size - 1);
    return 0;
}
