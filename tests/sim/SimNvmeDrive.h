// Answers of an NVMe drive on a simulated NVMe node: identify controller
// (CNS 01h) and the SMART / health log page (02h), from the given bytes.
#pragma once

#include "tests/sim/NvmeDevice.h"

#include <cstdint>
#include <vector>

namespace Sim {

void answerIdentifyAndHealthLog(NvmeDevice& device, const std::vector<uint8_t>& identify,
                                const std::vector<uint8_t>& healthLog);

} // namespace Sim
