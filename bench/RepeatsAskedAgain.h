// The identical requests that are sent more than once on purpose, with the
// reason in words: the firmware API and the back end ask them again where
// the answer may have changed or where a separate step of the discovery
// reads the adapter through its own descriptor.
#pragma once

#include <string>

namespace Bench {

// Why `request` (a key of FamilyTally::repeats) is asked again, or null
// for a repeat that has no reason of its own.
const char* whyAskedAgain(const std::string& request);

} // namespace Bench
