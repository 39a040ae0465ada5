// A secret (a drive password) as a simulated machine's kept state holds it:
// a stand-in made from a digest of the secret, never the secret itself. A
// command line kept with the stand-in in place of the secret replays the
// same change, and a simulated drive that was given the stand-in takes the
// secret itself as its match, as it took the secret before.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Sim {

// "kept-" and 16 hexadecimal digits: the same for the same secret, which
// it does not show; 21 characters, within every password field.
std::string keptStandIn(const std::string& secret);

// Whether a password field `given` matches the field `held` (both as the
// drive received them, zero padded): byte for byte, or `held` being the
// stand-in of what `given` holds.
bool passwordMatches(const std::vector<uint8_t>& held, const std::vector<uint8_t>& given);

} // namespace Sim
