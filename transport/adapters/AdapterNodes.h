// The device node of an adapter found in its sysfs directory, and the
// completion of a controller candidate by asking its driver.
#pragma once

#include "common/containers/List.h"
#include "transport/handles/DeviceHandleFields.h"
#include "transport/files/FMDirectory.h"
#include "transport/handles/StorageAdapterType.h"

#include <string>

namespace Interface {
namespace SysMod {
namespace Discovery {

// Writes the node through which commands reach the adapter into slot 4:
// a cciss logical drive, else the SCSI generic node of its storage-array
// controller device (peripheral type 0Ch), or for "nvme" the controller
// node of its first namespace. False when none is found.
bool GetDeviceNodeName(FMDirectory& directory, const std::string& driver,
                       std::string (&record)[Core::SysMod::HandleFieldCount]);

// Completes a BMIC (kind 0) or aacraid (kind 1) controller candidate from
// its driver and lists it in `controllers`; false when the candidate is
// dropped.
bool ProcessCandidateBrisnel(std::string (&record)[Core::SysMod::HandleFieldCount],
                             Common::list<std::string>& controllers, EnStorageAdapterType kind);

} // namespace Discovery
} // namespace SysMod
} // namespace Interface
