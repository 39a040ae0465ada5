/*
 * Makes JBOD disks appear in and vanish from the simulated kernel as the adapter reports them
 * reached or lost. presentJbodDisks registers one callback, which turns the adapter's bus into a
 * SCSI channel and then either adds a disk or drops it. No table of disks is held here: names and
 * numbers in use are read back from the kernel's own tree at each change, so disks put there by
 * other means count as taken too.
 */
#include "simulator/aac/AacJbodDisks.h"

#include "simulator/aac/AacDiskNodes.h"
#include "simulator/kernel/FakeSysfs.h"

#include <filesystem>
#include <set>
#include <string>

namespace Sim {

namespace {

// The device number sd gives its `index`th disk: 16 minors each, majors 8,
// 65 to 71, then 128 to 135.
std::string sdNumber(unsigned index)
{
    // Index 17 lies in group 1 and gives 65:16; index 128 opens group 8 and gives 128:0.
    const unsigned group = index / 16;
    const unsigned major = group == 0 ? 8 : group < 8 ? 64 + group : 120 + group;
    return std::to_string(major) + ":" + std::to_string(16 * (index % 16));
}

std::set<std::string> entriesOf(const Kernel& kernel, const std::string& folder)
{
    // The names are copied out before they are used, so dropDisk can remove paths without
    // disturbing a directory walk. A folder that cannot be opened gives an empty set, not an
    // exception.
    std::set<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(kernel.root() + folder, error), end; !error && entry != end;
         entry.increment(error))
        names.insert(entry->path().filename().string());
    return names;
}

// The device numbers every block device listed in /sys/class/block has.
std::set<std::string> numbersInUse(Kernel& kernel)
{
    std::set<std::string> numbers;
    for (const std::string& name : entriesOf(kernel, "/sys/class/block")) {
        const std::string path = "/sys/class/block/" + name + "/dev";
        if (!kernel.exists(path))
            continue;
        std::string number = kernel.readFile(path);
        while (!number.empty() && (number.back() == '\n' || number.back() == ' '))
            number.pop_back();
        numbers.insert(number);
    }
    return numbers;
}

void addDisk(Kernel& kernel, int host, int channel, int target, int lun)
{
    const std::set<std::string> names = entriesOf(kernel, "/sys/class/block");
    unsigned index = 0;
    while (names.count(sdDiskName(index)) != 0 || kernel.exists("/dev/" + sdDiskName(index)))
        ++index;
    const std::set<std::string> numbers = numbersInUse(kernel);
    // The number search starts at the index of the chosen name, so name and number agree unless
    // that number is taken. For index 1 it tries 8:16 first, then 8:32.
    unsigned numbered = index;
    while (numbers.count(sdNumber(numbered)) != 0)
        ++numbered;
    const std::string name = sdDiskName(index);
    const std::string address = std::to_string(host) + ":" + std::to_string(channel) + ":" + std::to_string(target) +
                                ":" + std::to_string(lun);
    const std::string folder = "/sys/class/scsi_device/" + address + "/device/block/" + name;
    kernel.addDirectory(folder);
    addBlockNumbers(kernel, folder, name, sdNumber(numbered));
    kernel.addNode("/dev/" + name, std::make_shared<SdDiskNode>(host, channel, target, lun));
}

void dropDisk(Kernel& kernel, int host, int channel, int target, int lun)
{
    const std::string block = "/sys/class/scsi_device/" + std::to_string(host) + ":" + std::to_string(channel) + ":" +
                              std::to_string(target) + ":" + std::to_string(lun) + "/device/block";
    // The disk's name is found through its SCSI address, because addDisk does not remember which
    // one it gave.
    for (const std::string& name : entriesOf(kernel, block)) {
        kernel.removePath("/sys/class/block/" + name);
        kernel.removePath("/dev/" + name);
    }
    kernel.removePath(block);
}

} // namespace

void presentJbodDisks(Kernel& kernel, AacAdapter& adapter, int host)
{
    adapter.setHostReach([&kernel, host](uint32_t bus, uint32_t target, uint32_t lun, bool reached) {
        const int channel = static_cast<int>(bus) + 1;
        if (reached)
            addDisk(kernel, host, channel, static_cast<int>(target), static_cast<int>(lun));
        else
            dropDisk(kernel, host, channel, static_cast<int>(target), static_cast<int>(lun));
    });
}

} // namespace Sim
