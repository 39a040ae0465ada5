// The RAID-6 layouts of a firmware-API controller: for each member count,
// the parity and data stripes of one cycle. The controller reports the
// same geometry (its RAID-6 options record) and sizes a RAID 6 member by
// it, so the logical drives CREATE and the configuration playback ask for
// are made at the size asked.
#pragma once

#include <cstddef>

namespace Raid6Cycles {

struct Cycle {
    unsigned count;
    unsigned parity;
    unsigned data;
};

// Counts 4 to 32 in order; those above the last one with a cycle have
// none (parity and data 0).
const Cycle* table(size_t& count);

// The cycle of `members` (its count 0 when the table has no row for it).
Cycle of(unsigned members);

// The megabytes in whole multiples of which the controller takes each
// member of `cycle`: as many as the cycle has stripes for each member, at
// least one.
unsigned memberUnitMegabytes(const Cycle& cycle);

} // namespace Raid6Cycles
