// What the back end reads about a logical drive from the host: whether the
// drive's disk carries partitions (its master boot record and GPT), and
// where the host uses it (its mounts, holders and swap).
#pragma once

#include "RaidModel/Interface/tree/DeviceEnums.h"

#include <string>

// The bytes read from the start of the disk.
constexpr size_t QorDiskProbeSize = 17408;

// 1 when the disk at `device` carries a partition, 2 when its GPT cannot
// be judged, 0 otherwise (also for a disk that cannot be opened or read).
// Only a block device under /dev is opened, read-only and without
// following a symbolic link.
EnumLogicalDriveHasPartition qorDiskPartitionFlag(const std::string& device);
// The same judgement of a disk's first bytes (`length` of them).
EnumLogicalDriveHasPartition qorPartitionFlagOfBytes(const unsigned char* bytes, size_t length);

// Where the host uses the disk at `device` (the kernel's judgement of its
// mounts, holders and swap): "empty" for an empty device name, "unknown"
// when the kernel's answers cannot be read, "none" when nothing uses the
// disk or a partition of it; else the mount point of a file system on it
// (or on a device holding it), "swap", or the holding device's node.
std::string qorUnixMountPoint(const std::string& device);
