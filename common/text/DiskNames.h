// Whether a device name names a disk or one of its partitions, as the
// kernel names a disk's partitions: the disk's name and the partition's
// number, with a "p" between where the disk's name ends in a digit
// (sdc1; nvme0n1p1, cciss/c0d1p1, mmcblk0p2).
#pragma once

#include <string>

namespace Common {

// True for `disk` itself and each partition of it; false for another disk
// whose name begins with it (sdcd1 of sdc, nvme0n10 of nvme0n1).
bool namesDiskOrPartition(const std::string& device, const std::string& disk);

} // namespace Common
