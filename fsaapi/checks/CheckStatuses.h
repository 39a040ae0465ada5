// The statuses the configuration checks and the dead-partition functions
// raise, by what they mean here.
#pragma once

#include "fsaapi/base/FsaStatus.h"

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

    // Free space asked for a new logical drive.
    ContainerTooSmall = 146,     // the spaces together are below the smallest logical drive
    SpaceNotAligned = 147,       // start or length not a multiple of 64 KiB
    SpaceNotFree = 148,          // the space starts inside a partition
    SpaceNotInFreeArea = 149,    // no free area holds the whole space
    SpacesOverlap = 150,         // two spaces on one drive share a byte
    TooManyPartitionsOnDevice = 581,
    SpareTooSmall = 607,         // no free area of the spare holds the largest member

    // The state of a logical drive.
    ContainerNumberTooHigh = 41, // beyond the adapter's highest logical-drive number
    ContainerLocked = 42,
    ContainerInUseByOs = 93,
    ContainerHasNoPartitionSpace = 107,
    NoPartitionOnContainer = 128,
    ContainerIsTopLevel = 141,
    ContainerIsMultilevelMember = 142,
    ContainerReadOnly = 143,
    ContainerWritable = 144,
    TaskRunningOnContainer = 145,
    ContainerNotVolume = 151,
    ContainerExists = 153,
    ContainerIsMirrorSlave = 172,
    ContainerNotAccessible = 173,
    ContainerMembersFull = 175,
    ContainerNotMirror = 103,
    ContainerNotRedundant = 180,
    ContainerNotSnapshot = 185,
    ContainerIsSnapshot = 186,
    ContainerScrubRunning = 205,
    ContainerHasHigherLink = 212,
    ContainerIsRaid5 = 223,
    ContainerIsFtDisk = 315,
    ContainerIsPassThrough = 356,
    ContainerHasOsPartition = 386,
    ContainerHasNoDeadMember = 405,
    ContainerHidden = 406,
    ContainerInUseByNetWare = 420,
    DynamicDiskHasFileSystem = 529,
    DynamicDiskSpansContainers = 530,
    ContainerIsDynamicDisk = 531,
    DynamicDiskHasPartitions = 532,
    ContainerOpenByOs = 547,
};
} // namespace FsaCheckStatus
