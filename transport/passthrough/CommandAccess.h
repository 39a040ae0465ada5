// Whether a command only reads, so that its node can be opened read-only.
// A block device opened for writing is taken for changed when it is closed
// (udev reads it and its partitions again), so a command that only reads
// never opens it that way; a command that may change the device or its
// data opens read-write.
#pragma once

#include "transport/commands/CommandRequests.h"

namespace Interface {
namespace SysMod {
namespace Command {

// Data from the device only. A command without data (START STOP UNIT,
// FORMAT UNIT, SANITIZE, a CISS message) is not taken for a read.
bool onlyReads(const SCSIRequest& request);
bool onlyReads(const BMICRequest& request);
bool onlyReads(const ATARequest& request);
// Data from the controller, and an opcode whose direction bits say so
// (Identify, Get Log Page, Get Features).
bool onlyReads(const NVMERequest& request);
// The REPORT and DISCOVER functions (below 80h); the configuring ones
// change the expander.
bool onlyReads(const SMPRequest& request);
bool onlyReads(const LogicalIORequest& request);
// Pausing or resuming an adapter's background activity changes it.
bool onlyReads(const CSMIRequest& request);

} // namespace Command
} // namespace SysMod
} // namespace Interface
