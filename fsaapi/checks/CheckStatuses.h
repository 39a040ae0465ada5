// The statuses the configuration checks and the dead-partition functions
// raise, by what they mean here.
#pragma once

#include "fsaapi/core/FsaStatus.h"

namespace FsaCheckStatus {
enum : FSA_STATUS {
    PartitionNotFound = 14,      // no partition of the drive at that place
    InvalidChunkSize = 26,       // stripe size or alignment refused
    InvalidDevice = 28,          // device invalid, or on a bus of another mode
    ChannelNotFound = 36,        // bus beyond the adapter's buses
    NotImplemented = 66,         // the routine is not available yet
    ActiveContainersOnDisk = 137,
    TaskRunningOnDevice = 270,
    DeadPartitionLocked = 285,   // a locked dead partition was left in place
    PartitionLocked = 350,       // the partition to be failed or cleared is locked
    PartitionLimitExceeded = 528,
};
} // namespace FsaCheckStatus
