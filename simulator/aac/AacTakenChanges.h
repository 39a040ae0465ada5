// The requests that change what a simulated firmware-API adapter keeps (its
// logical drives and their names, caches, spares and states, its drives'
// boot records, protection, JBODs and SSD-cache pool, its own settings, its
// tasks, its event log, its flash, its enclosure's lights and pages and its
// phys' counters), and how the adapter's answer says that it took one: a
// refused request changes nothing. The adapter's FIB dispatcher looks every
// FIB it answered up here, by what the FIB asked before the answer
// overwrote it.
#pragma once

#include "simulator/aac/AacFib.h"

#include <cstdint>

namespace Sim {

// What a FIB asked, read before it is answered: its FIB command, and for a
// container command its VM command, subcommand and first parameter (for a
// device control the control command and the third word of its control
// block); for any other FIB (a job request among them) its words at 0, 4
// and 16.
struct AacAskedRequest {
    uint16_t fib = 0;
    uint32_t command = 0;
    uint32_t subcommand = 0;
    uint32_t operation = 0;
};
AacAskedRequest askedRequest(const Aac::Fib& fib);

// True when the FIB that asked `asked`, answered as `answered` now holds,
// took a change.
bool tookChange(const AacAskedRequest& asked, const Aac::Fib& answered);

} // namespace Sim
