// A command the simulated controller answers with part of its data: the
// CISS under-run status with only `moved` bytes of the model's answer.
#pragma once

#include "simulator/bmic/BmicController.h"
#include "simulator/bmic/CissStatus.h"

#include <cstdint>

namespace Sim {

inline BmicController::Fault underrun(uint32_t moved)
{
    BmicController::Fault fault;
    fault.commandStatus = CissStatus::DataUnderrun;
    fault.dataLength = moved;
    return fault;
}

} // namespace Sim
