// A framework-family controller's record of a drive that took new
// firmware: the identify record the controller answers for the drive names
// the revision the drive runs from then on, as its INQUIRY data does.
#pragma once

#include "simulator/bmic/BmicController.h"
#include "simulator/drives/SimDisk.h"

#include <cstdint>
#include <memory>

namespace Sim {
namespace Machines {

// `disk` is drive `number` of `controller`.
void followDriveRevision(SimDisk& disk, const std::shared_ptr<BmicController>& controller, uint16_t number);

} // namespace Machines
} // namespace Sim
