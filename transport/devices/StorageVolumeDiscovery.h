// What the operating system sees of an adapter's disks: its block devices
// (storage volumes) as 27-slot volume records, the size and geometry of one
// volume, and the mounted extents of one volume.
#pragma once

#include "common/containers/List.h"
#include "common/containers/Map.h"

#include <cstdint>
#include <string>

namespace Interface {
namespace SysMod {
namespace Discovery {

// Device name of a mount entry (/dev/sda1) to its mount points joined by
// ","; rebuilt by every DiscoverStorageVolumes.
extern Common::map<std::string, std::string> s_PartitionMountMap;
// False when the last rebuild found no table of what is mounted to read:
// the map then holds no mounts, whatever is mounted.
extern bool s_PartitionMountsKnown;

struct StorageVolumeInformation {
    static constexpr uint16_t Size = 0x01;
    static constexpr uint16_t LogicalSectorSize = 0x02;
    static constexpr uint16_t PhysicalSectorSize = 0x04;
    static constexpr uint16_t Cylinders = 0x08;
    static constexpr uint16_t Heads = 0x10;
    static constexpr uint16_t SectorsPerTrack = 0x20;

    uint16_t mask = 0;
    uint64_t size = 0; // 512-byte sectors
    uint64_t logicalSectorSize = 0;
    uint64_t physicalSectorSize = 0;
    uint64_t cylinders = 0;
    uint64_t heads = 0;
    uint64_t sectorsPerTrack = 0;
};

struct StorageExtentInfo {
    std::string type;
    std::string text1;
    std::string text2;
    uint32_t partition = 0; // 0 for the whole disk
    uint64_t start = 0;     // 512-byte sectors
    uint64_t size = 0;
    std::string mountPoints;
};

// Appends the volume records of the adapter's block devices; their count.
unsigned DiscoverStorageVolumes(const std::string& adapterInfo, Common::list<std::string>& volumes);
// Fills what can be measured of the volume; always true.
bool GetStorageVolumeInformation(const std::string& volumeInfo, StorageVolumeInformation& information);
// Replaces the list with the volume's mounted extents; their count.
unsigned DiscoverStorageExtents(const std::string& volumeInfo, Common::list<StorageExtentInfo>& extents);

// Rebuilds s_PartitionMountMap from /etc/mtab (or, where it cannot be
// opened, /proc/self/mounts) and the swap entries of /etc/fstab.
void RefreshPartitionMountMap();

} // namespace Discovery
} // namespace SysMod
} // namespace Interface
