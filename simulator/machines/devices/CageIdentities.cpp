#include "simulator/machines/devices/CageIdentities.h"

#include <string>

namespace Sim {
namespace Machines {

// The enclosure processor: its cage's model, a serial number and a
// world-wide name made from its expander's.
DriveSpec cageProcessorIdentity(const ControllerSpec& controller, std::size_t index)
{
    DriveSpec identity;
    identity.vendor = "SIMENCL";
    identity.product = "Sim Cage " + std::to_string(controller.enclosures[index].bayCount) + " bay";
    identity.firmware = "E001";
    identity.serial = controller.serial + "E" + std::to_string(index);
    identity.worldWideName = controller.enclosures[index].expanderAddress + 0x3D;
    return identity;
}

// The expander: its product identification stands in the serial number
// text, its world-wide name is its SAS address.
DriveSpec cageExpanderIdentity(const ControllerSpec& controller, std::size_t index)
{
    DriveSpec identity;
    identity.vendor = "SIMEXP";
    identity.product = "Sim Expander 24";
    identity.serial = identity.product;
    identity.firmware = "X001";
    identity.worldWideName = controller.enclosures[index].expanderAddress;
    return identity;
}

} // namespace Machines
} // namespace Sim
