// How a firmware-API adapter of a machine description takes new firmware
// for its drives: it protects a drive for the download and releases it
// afterwards, and each drive takes the images made for it (see
// simulator/drives/SimDriveFirmware.h). A drive that activated an image
// reports its new revision in its INQUIRY data and in the adapter's probe
// record alike, and the adapter counts that as a change it took.
#pragma once

#include "simulator/aac/AacAdapter.h"
#include "simulator/aac/physical/AacBusModel.h"
#include "simulator/scsi/StorageModel.h"

#include <memory>

namespace Sim {
namespace Machines {

// `adapter`'s drives are its model's drives, slice n the nth, answered at
// their bus and target by `drives` and listed by `buses`.
void addDriveFirmwareUpdates(const std::shared_ptr<AacAdapter>& adapter, const AacBusModel& buses,
                             const StorageModel& drives);

} // namespace Machines
} // namespace Sim
