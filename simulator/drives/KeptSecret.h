// A secret (a drive password) as a simulated machine's kept state holds it:
// a stand-in made from a digest of the secret, never the secret itself. A
// command line kept with the stand-in in place of the secret replays the
// same change, and a simulated drive that was given the stand-in takes the
// secret itself as its match, as it took the secret before, but not the
// stand-in's text typed by the user.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Sim {

// "kept-" and 16 hexadecimal digits: the same for the same secret, which
// it does not show; 21 characters, within every password field.
std::string keptStandIn(const std::string& secret);

// Whether the runs now made are kept runs replayed (veldran-sim sets it
// around its replay): their secrets are stand-ins, where a run typed by the
// user carries the secrets themselves. Off unless set.
void setReplayingKeptRuns(bool replaying);
bool replayingKeptRuns();

// Whether a password field `given` matches the field `held` (both as the
// drive received them, zero padded; each flagged when it is a stand-in):
// byte for byte when both are stand-ins or both are not, else when the
// stand-in is the one of the other's text. A stand-in typed by the user is
// no password: it matches only the field that holds that very text.
bool passwordMatches(const std::vector<uint8_t>& held, bool heldIsStandIn, const std::vector<uint8_t>& given,
                     bool givenIsStandIn);

} // namespace Sim
