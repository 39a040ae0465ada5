// Whether the kernel uses a disk: a file system on it or on one of its
// partitions is mounted (under whatever name the mount table gives), the
// disk or a partition is held by another block device (a device-mapper
// volume, an md array, anything sysfs lists as its holder), or it or a
// partition is active swap. Judged by the kernel's device numbers, from
// /sys/class/block (every block device, disks and partitions alike: the
// folders /sys/block links to), /proc/self/mountinfo and /proc/swaps;
// nothing is opened for writing.
#pragma once

#include <string>

namespace Platform {

struct DiskUse {
    enum class State { Unused, InUse, Unknown };
    State state = State::Unknown;
    // In use: the mount point of the first mount found on the disk (or on
    // the device holding it), "swap", or the node of the holding device
    // ("/dev/dm-0") where that is not mounted. Empty otherwise.
    std::string where;
};

// The use of the disk whose node is `node` ("/dev/sdc", "/dev/cciss/c0d1"):
// in use where any of the kernel's answers says so; otherwise unknown where
// one of them cannot be read (the disk's own sysfs folder, a list of
// holders, the mount table, the list of swap areas), and unused only where
// all of them were read.
// With `listedSwapToo` a swap area /etc/fstab lists on the disk or a
// partition counts as swap in use, whether it is active or not.
DiskUse diskUse(const std::string& node, bool listedSwapToo = false);

} // namespace Platform
