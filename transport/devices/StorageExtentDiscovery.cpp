// The mounted extents of one storage volume: the whole disk when it holds a
// file system itself, and each mounted partition.
#include "transport/handles/DeviceHandle.h"
#include "transport/devices/StorageVolumeDiscovery.h"
#include "transport/devices/VolumeAttributes.h"

#include <cctype>

namespace Interface {
namespace SysMod {
namespace Discovery {

using namespace Core::SysMod;

namespace {

StorageExtentInfo extentOf(const std::string& folder, uint32_t number, const std::string& mountPoints)
{
    StorageExtentInfo extent;
    extent.type = "UNKNOWN";
    extent.partition = number;
    // A whole disk's sysfs folder has no "start" file, so the extent that covers the disk begins
    // at 0; a missing "size" gives 0 as well.
    extent.start = VolumeAttribute::exists(folder, "start") ? VolumeAttribute::number(folder, "start") : 0;
    extent.size = VolumeAttribute::exists(folder, "size") ? VolumeAttribute::number(folder, "size") : 0;
    extent.mountPoints = mountPoints;
    return extent;
}

} // namespace

// Looks mounts up in s_PartitionMountMap but does not fill it: RefreshPartitionMountMap, which
// DiscoverStorageVolumes calls, must have run before, or no extent is found. Swap areas listed in
// /etc/fstab are in that map too, so they are reported like mounts.
unsigned DiscoverStorageExtents(const std::string& volumeInfo, Common::list<StorageExtentInfo>& extents)
{
    extents.clear();
    std::string volume[HandleFieldCount];
    toPropertyTable(volumeInfo, volume);
    const std::string folder = VolumeAttribute::blockFolder(volume[HandleField::UniqueKey]);
    const std::string& node = volume[HandleField::NodePath];
    const std::string name = FMItem::baseName(node);
    const bool cciss = volume[HandleField::DriverName] == "cciss";
    // For node /dev/cciss/c0d0 the partition folders are named like cciss!c0d0p1, so the prefix
    // takes in the "p" and leaves "1"; for /dev/sda it is just "sda".
    const std::string prefix = cciss ? "cciss!" + name + "p" : name;

    auto whole = s_PartitionMountMap.find(node);
    // Partition number 0 stands for the whole disk.
    if (!node.empty() && whole != s_PartitionMountMap.end())
        extents.push_back(extentOf(folder, 0, whole->second));

    FMDirectory directory(folder);
    Common::list<FMItem> partitions;
    directory.FindChildren(prefix + "*", partitions, false, false);
    for (const FMItem& partition : partitions) {
        // sda1 is partition 1 of sda; nvme0n1p2 partition 2 of nvme0n1.
        std::string suffix = partition.baseName().substr(prefix.size());
        // Kept before the "p" is dropped, because the node path needs it: nvme0n1p2 leaves "p2",
        // which gives device /dev/nvme0n1p2 and partition number 2.
        const std::string numberText = suffix;
        if (!suffix.empty() && suffix[0] == 'p')
            suffix.erase(0, 1);
        if (suffix.empty() || !std::isdigit(static_cast<unsigned char>(suffix[0])))
            continue;
        const std::string device = cciss ? node + "p" + numberText : node + numberText;
        auto mounted = s_PartitionMountMap.find(device);
        if (mounted == s_PartitionMountMap.end())
            continue;
        extents.push_back(extentOf(partition.path, Conversion::toNumber<uint32_t>(suffix), mounted->second));
    }
    return static_cast<unsigned>(extents.size());
}

} // namespace Discovery
} // namespace SysMod
} // namespace Interface
