// What the logical-drive status publisher and the expand and rebuild read
// share: the drive's status by its three rules, the blocks left of a
// rebuild or expansion, the replacement drives, and the percentages done.
#pragma once

#include "common/containers/CopyPtr.h"
#include "schema/controllers/ControllerRecords.h"
#include "schema/drivemaps/DriveMap.h"
#include "schema/logical/LogicalDrive.h"
#include "common/bytes/WireBytes.h"

#include <string>

namespace Operations {
namespace LogicalDriveProgress {

// The status text of the answer (its unit status, an OK drive being erased
// reading as erase in progress), replaced by "unsupported on this
// controller" when the drive takes part in SSD caching on a controller
// that does not support it.
std::string statusOf(const Schema::LogicalDrive& drive, const Common::copy_ptr<_LOGICAL_DRIVE_STATUS>& status);
// Only the last rule: the drive has a caching role its controller cannot
// serve.
bool cachingUnsupported(const Schema::LogicalDrive& drive);

// The 32-bit count, or the 64-bit one when the 32-bit one is all ones and
// the 64-bit one is not 0.
unsigned long long blocksLeft(const Common::WireBytes& status);
// The replacement drives: the fixed 16-byte map for controllers of 128
// physical units or fewer, else the extended map the answer locates.
PhysicalDriveMap replacementDrives(const Common::WireBytes& status, unsigned physicalUnits);

// (total - left) x 100 / total; false when total is 0 or left exceeds it,
// which give no meaningful figure.
bool percentDone(unsigned long long total, unsigned long long left, double& percent);
// The share of the fault-tolerance drives rebuilt: percent / drives +
// (drives - replacing) x 100 / drives; false when the drive count is 0 or
// below the number of replacements.
bool faultTolerancePercent(double percent, unsigned drives, unsigned long long replacing, double& result);

} // namespace LogicalDriveProgress
} // namespace Operations
