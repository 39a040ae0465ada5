// The mirror of an array's logical drives through a temporary logical
// drive: for each logical drive, lowest data offset first, a RAID 0
// logical drive of the same place and size is defined on the new drives
// under the lowest free logical-drive number, and the controller is asked
// to join it to the logical drive as its mirror (Join/Split Logical Drive).
// A failed join takes the temporary drive's drives away again.
#pragma once

#include "core/devicemodel/Device.h"
#include "core/operations/OperationReturn.h"
#include "schema/logical/Array.h"
#include "schema/drivemaps/DriveMap.h"

namespace Operations {

// Sends the commands for each of `logicalDrives` (in data-offset order)
// while `result` stays a success; the first failure ends it.
void mirrorThroughTemporaryDrive(const Common::shared_ptr<Core::Device>& controller, Schema::Array& array,
                                 const PhysicalDriveMap& newDrives, unsigned long long blockSize,
                                 const Core::DeviceList& logicalDrives, Core::OperationReturn& result);

} // namespace Operations
