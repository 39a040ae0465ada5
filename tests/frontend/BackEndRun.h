// One run of the program through the entry with the back end's library
// object, over the simulated machine in force.
#pragma once

#include "tests/frontend/FrontendWorld.h"

#include <string>
#include <vector>

namespace FrontendTest {

// The program's name goes in front of `words`; the firmware API's handles
// are freed after the run, so that the next run opens its own.
RunResult runWithBackEnd(std::vector<std::string> words);

} // namespace FrontendTest
