#include "common/text/Conversion.h"
#include "platform/Kernel.h"
#include "transport/devices/StorageVolumeDiscovery.h"

#include <cstdio>
#include <mntent.h>

namespace Interface {
namespace SysMod {
namespace Discovery {

Common::map<std::string, std::string> s_PartitionMountMap;

namespace {

void addMountTable(const std::string& path, bool swapOnly)
{
    std::FILE* table = ::setmntent(path.c_str(), "r");
    if (table == nullptr)
        return;
    mntent entry;
    char text[4096];
    while (::getmntent_r(table, &entry, text, sizeof text) != nullptr) {
        const std::string mountPoint = Common::Trim(entry.mnt_dir != nullptr ? entry.mnt_dir : "");
        if (swapOnly && mountPoint != "swap")
            continue;
        const std::string device = entry.mnt_fsname != nullptr ? entry.mnt_fsname : "";
        auto found = s_PartitionMountMap.find(device);
        if (found == s_PartitionMountMap.end())
            s_PartitionMountMap[device] = mountPoint;
        else
            found->second += "," + mountPoint;
    }
    ::endmntent(table);
}

} // namespace

void RefreshPartitionMountMap()
{
    s_PartitionMountMap.clear();
    addMountTable(Platform::path("/etc/mtab"), false);
    addMountTable(Platform::path("/etc/fstab"), true);
}

} // namespace Discovery
} // namespace SysMod
} // namespace Interface
