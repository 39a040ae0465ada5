// The devices of a drive cage of a machine description, whichever family's
// controller it hangs on, made from the one description so that each
// answers with the identity the others name: its enclosure processor as a
// SCSI target of device type 0Dh (its INQUIRY data and pages, its SES pages
// and its download microcode status), and the expander it sits behind,
// answering SMP: phy n is cabled to the drive of bay n + 1 (a bay without
// a drive is vacant), the four phys after the bays are a wide port to the
// controller's initiator, and the last one is the processor's virtual phy.
#pragma once

#include "simulator/drives/SimDisk.h"
#include "simulator/enclosures/SimSmpExpander.h"
#include "simulator/machines/description/MachineDescription.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Sim {
namespace Machines {

// The phys of a cage's expander after its bays: the wide port.
constexpr uint8_t CagePortPhys = 4;
// What the cage's links report: the attached device type (an end device),
// the target and initiator protocols, and the negotiated rate (12 Gb/s).
namespace CageLink {
constexpr uint8_t EndDevice = 1;
constexpr uint8_t SspTarget = 0x08, StpTarget = 0x04;
constexpr uint8_t SspStpSmpInitiator = 0x0E;
constexpr uint8_t TwelveGbps = 0x0B;
} // namespace CageLink

std::shared_ptr<SimDisk> cageProcessor(const ControllerSpec& controller, std::size_t cage);
std::shared_ptr<SimSmpExpander> cageExpander(const ControllerSpec& controller, std::size_t cage);

} // namespace Machines
} // namespace Sim
