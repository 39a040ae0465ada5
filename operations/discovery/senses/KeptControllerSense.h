// A sense of the whole controller (surface status, cache configuration
// status, a bus's parameters) that several discoveries and reads of one
// re-enumeration ask again and again: within the run the answer the controller first gave is taken again from
// the run's kept senses (EnumerationSenses: kept per run and controller,
// only when the sense succeeded, dropped as soon as a command that writes
// has gone out); outside a run every call goes to the controller.
#pragma once

#include "operations/discovery/senses/EnumerationSenses.h"

#include <cstdint>

class BMICDevice;

namespace Operations {

// Runs `command`, a sense of `Trait` naming unit `unit`, through its own
// call operator (a failure is the caller's to pass over), or takes the
// answer the run already had for it. True when `command.payload` holds an
// answer.
template <class Trait, class Command>
bool senseOncePerRun(const EnumerationSenses& senses, Command& command, BMICDevice& transport, uint16_t unit = 0)
{
    const uint32_t key = EnumerationSenses::keyOf<Trait>(unit);
    if (senses.recallInto(key, command.payload))
        return true;
    if (!command(transport))
        return false;
    senses.remember(key, command.payload.bytes(), command.payload.size());
    return true;
}

} // namespace Operations
