#include "platform/DiskUse.h"

#include "platform/DeviceTables.h"
#include "platform/Kernel.h"

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

namespace Platform {

namespace {

// Holders of holders: LVM on md on the disk is two deep; a loop through
// sysfs is not followed for ever.
constexpr int MostHolderDepth = 8;

bool folderNames(const std::string& folder, std::vector<std::string>& names)
{
    Kernel& kernel = current();
    const int fd = kernel.open(path(folder), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool listed = kernel.folderEntries(fd, names) == 0;
    kernel.close(fd);
    return listed;
}

bool numberOfFolder(const std::string& folder, dev_t& number)
{
    std::vector<std::string> lines;
    return kernelTextLines(path(folder + "/dev"), lines) && !lines.empty() && deviceNumberOf(lines[0], number);
}

// The kernel's node of a block device's sysfs name (cciss!c0d1 is
// /dev/cciss/c0d1), and back.
std::string nodeOfName(std::string name)
{
    std::replace(name.begin(), name.end(), '!', '/');
    return "/dev/" + name;
}

std::string nameOfNode(const std::string& node)
{
    if (node.compare(0, 5, "/dev/") != 0 || node.size() == 5 || node.find("/.") != std::string::npos)
        return std::string();
    std::string name = node.substr(5);
    std::replace(name.begin(), name.end(), '/', '!');
    return name;
}

// Whether `name` names a partition of the disk whose node is `disk` as the
// kernel would name it (sdc1; nvme0n1p1, cciss/c0d1p1), though sysfs lists
// no such partition: a swap area the file-system table names on a disk
// whose partitions are not read yet.
bool namesPartitionOf(const std::string& name, const std::string& disk)
{
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (disk.empty() || name.size() <= disk.size() || name.compare(0, disk.size(), disk) != 0)
        return false;
    std::size_t at = disk.size();
    if (digit(disk.back()) && name[at++] != 'p')
        return false;
    if (at == name.size())
        return false;
    for (; at < name.size(); ++at)
        if (!digit(name[at]))
            return false;
    return true;
}

struct Judgement {
    std::vector<MountedDevice> mounts;
    std::vector<SwapArea> swaps;
    bool known = true;
    // The disk and its partitions: their numbers and nodes.
    std::vector<dev_t> numbers;
    std::vector<std::string> nodes;
    std::string mountPoint;
    std::string holder;

    const std::string* mountOf(dev_t number) const
    {
        for (const MountedDevice& mount : mounts)
            if (mount.number == number)
                return &mount.mountPoint;
        return nullptr;
    }

    // Where a holding device (sysfs name `name`) is used: its own mount,
    // one of a device holding it, or its node.
    std::string holderUse(const std::string& name, int depth) const
    {
        const std::string folder = "/sys/class/block/" + name;
        dev_t number = 0;
        if (numberOfFolder(folder, number))
            if (const std::string* mounted = mountOf(number))
                return *mounted;
        std::vector<std::string> holders;
        if (depth < MostHolderDepth && folderNames(folder + "/holders", holders))
            for (const std::string& holder : holders) {
                const std::string use = holderUse(holder, depth + 1);
                if (use.compare(0, 5, "/dev/") != 0)
                    return use;
            }
        return nodeOfName(name);
    }

    // The disk itself or a partition: its number, node and holders.
    void addDevice(const std::string& folder, const std::string& name)
    {
        dev_t number = 0;
        if (numberOfFolder(folder, number))
            numbers.push_back(number);
        else
            known = false;
        nodes.push_back(nodeOfName(name));
        std::vector<std::string> holders;
        if (!folderNames(folder + "/holders", holders))
            known = false;
        for (const std::string& holder : holders)
            if (this->holder.empty())
                this->holder = holderUse(holder, 1);
    }

    bool swapped() const
    {
        for (const SwapArea& area : swaps) {
            if (area.numbered ? std::find(numbers.begin(), numbers.end(), area.number) != numbers.end()
                              : std::find(nodes.begin(), nodes.end(), area.name) != nodes.end() ||
                                    (!nodes.empty() && namesPartitionOf(area.name, nodes.front())))
                return true;
        }
        return false;
    }
};

} // namespace

DiskUse diskUse(const std::string& node, bool listedSwapToo)
{
    DiskUse use;
    const std::string name = nameOfNode(node);
    if (name.empty())
        return use;
    Judgement judgement;
    judgement.known = mountedDevices(judgement.mounts);
    judgement.known = swapAreas(judgement.swaps) && judgement.known;
    if (listedSwapToo)
        listedSwapAreas(judgement.swaps);

    const std::string folder = "/sys/class/block/" + name;
    judgement.addDevice(folder, name);
    std::vector<std::string> entries;
    if (!folderNames(folder, entries))
        judgement.known = false;
    std::sort(entries.begin(), entries.end());
    for (const std::string& entry : entries) {
        std::vector<std::string> marker;
        if (kernelTextLines(path(folder + "/" + entry + "/partition"), marker))
            judgement.addDevice(folder + "/" + entry, entry);
    }

    for (dev_t number : judgement.numbers)
        if (const std::string* mounted = judgement.mountOf(number)) {
            use.where = *mounted;
            break;
        }
    if (use.where.empty())
        use.where = judgement.holder;
    if (use.where.empty() && judgement.swapped())
        use.where = "swap";
    use.state = !use.where.empty() ? DiskUse::State::InUse
                : judgement.known  ? DiskUse::State::Unused
                                   : DiskUse::State::Unknown;
    return use;
}

} // namespace Platform
