// The dynamic adapter properties a simulated firmware-API adapter keeps:
// a set-dynamic-properties request (VM command 26) it accepts writes the
// property's field of the request into the adapter's property answer and
// marks the property present there, so that the next read shows the new
// setting. A property the table does not list is answered and not kept.
//
// Install it as a service of a container router:
//     Sim::AacContainerRouter router(adapter);
//     Sim::AacKeptProperties::install(adapter);
//     router.adopt({Sim::AacVmSetDynAdapProps});
#pragma once

#include "simulator/aac/AacAdapter.h"

#include <cstdint>

namespace Sim {

class AacKeptProperties {
public:
    // Answers the set requests of `adapter` (as the adapter's model does)
    // and keeps the properties it accepts.
    static void install(AacAdapter& adapter);
};

} // namespace Sim
