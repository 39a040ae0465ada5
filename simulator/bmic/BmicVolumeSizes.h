// The sizes the simulated framework-family firmware keeps for a logical
// drive's configuration record, the one rule for the drives it is given
// at creation and for those a machine description installs.
#pragma once

#include <cstdint>
#include <vector>

namespace Sim {

// Fills what the host left 0 in a logical drive's configuration record:
// the blocks of the volume, from its geometry (heads x sectors x
// cylinders), or its 64-bit block count when the cylinders are at their
// limit of 65535; and the blocks each member gives, whole stripes, by the
// data members of the fault-tolerance mode.
void fillDerivedVolumeSizes(std::vector<uint8_t>& record);

// The blocks each member gives, as the record holds them.
uint32_t blocksPerDriveOf(const std::vector<uint8_t>& record);

} // namespace Sim
