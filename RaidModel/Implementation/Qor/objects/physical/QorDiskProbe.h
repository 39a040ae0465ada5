// What the back end reads about a logical drive from the host: whether the
// drive's disk carries partitions (its master boot record and GPT), and
// where its Unix file system is mounted (the mount table).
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

// The mount point of `device` from /etc/mtab (or, where it cannot be
// opened, /proc/self/mounts): "unknown" when no table can be opened or the
// one opened cannot be read, "empty" for an empty device name, "none" when
// no line names the device or a partition of it; else the mount point of
// the first line that does.
std::string qorUnixMountPoint(const std::string& device);
