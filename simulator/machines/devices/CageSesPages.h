// The SES diagnostic pages a framework cage's enclosure processor answers
// beside its download microcode status: the Configuration page (one
// enclosure descriptor with the processor's identity and the cage's
// expander as its logical identifier, the enclosure element and one array
// device slot element per bay), the Enclosure Status page (the enclosure
// OK, each occupied bay OK, each empty one not installed) and the Element
// Descriptor page, which names each bay "Slot N" by its number.
#pragma once

#include "simulator/drives/SimDisk.h"
#include "simulator/machines/description/MachineDescription.h"

#include <cstddef>

namespace Sim {
namespace Machines {

// Adds the pages of cage `cage` of `controller` to `processor`, and both to
// its list of supported pages.
void addCageSesPages(const ControllerSpec& controller, std::size_t cage, SimDisk& processor);

} // namespace Machines
} // namespace Sim
