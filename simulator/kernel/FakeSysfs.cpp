/*
 * Writes the files, folders and links of a fake sysfs and procfs into a simulated kernel, piece by
 * piece. The builders chain by the folder they return: a PCI function's folder can be the parent
 * of a SCSI host, the host's that of a device, and the device's that of a block device, which
 * partitions and holders then extend. The tree itself is the only state they share: later calls
 * read back device numbers and count links that earlier ones wrote, so the order of calls shapes
 * the result.
 */
#include "simulator/kernel/FakeSysfs.h"

#include <filesystem>
#include <sstream>

namespace Sim {

std::string addPciFunction(Kernel& kernel, const PciFunction& function)
{
    // The first 7 characters are domain and bus: "0000:03:00.0" gives
    // /sys/devices/pci0000:03/0000:03:00.0.
    const std::string folder = "/sys/devices/pci" + function.address.substr(0, 7) + "/" + function.address;
    kernel.addFile(folder + "/class", function.classCode + "\n");
    kernel.addFile(folder + "/vendor", function.vendor + "\n");
    kernel.addFile(folder + "/device", function.device + "\n");
    kernel.addFile(folder + "/subsystem_vendor", function.subsystemVendor + "\n");
    kernel.addFile(folder + "/subsystem_device", function.subsystemDevice + "\n");
    // Without a driver the link is left out altogether, instead of pointing at nothing.
    if (!function.driver.empty()) {
        kernel.addDirectory("/sys/bus/pci/drivers/" + function.driver);
        kernel.addSymlink(folder + "/driver", "/sys/bus/pci/drivers/" + function.driver);
    }
    kernel.addSymlink("/sys/bus/pci/devices/" + function.address, folder);
    return folder;
}

std::string addScsiHost(Kernel& kernel, const std::string& parent, const std::string& host,
                        const std::string& procName)
{
    const std::string folder = parent + "/" + host;
    kernel.addFile(folder + "/scsi_host/" + host + "/proc_name", procName + "\n");
    kernel.addSymlink("/sys/class/scsi_host/" + host, folder + "/scsi_host/" + host);
    kernel.addSymlink("/sys/bus/scsi/devices/" + host, folder);
    return folder;
}

std::string addScsiDevice(Kernel& kernel, const std::string& hostFolder, const std::string& hctl,
                          const std::string& type, const std::string& sgName)
{
    // Drops the last field, the unit: "2:0:0:0" lies in target2:0:0/2:0:0:0.
    const std::string target = hctl.substr(0, hctl.rfind(':'));
    const std::string folder = hostFolder + "/target" + target + "/" + hctl;
    kernel.addFile(folder + "/type", type + "\n");
    if (!sgName.empty())
        kernel.addDirectory(folder + "/scsi_generic/" + sgName);
    return folder;
}

std::string addBlockDevice(Kernel& kernel, const std::string& scsiDevice, const BlockDevice& block,
                           const std::string& number)
{
    const std::string folder = scsiDevice + "/block/" + block.name;
    kernel.addFile(folder + "/size", block.size + "\n");
    kernel.addFile(folder + "/removable", block.removable + "\n");
    kernel.addSymlink(folder + "/device", scsiDevice);
    // Vendor, model and unique id belong to the SCSI device's folder, not to the block folder,
    // which reaches them through its "device" link.
    kernel.addFile(scsiDevice + "/vendor", block.vendor + "\n");
    kernel.addFile(scsiDevice + "/model", block.model + "\n");
    if (!block.uniqueId.empty())
        kernel.addFile(scsiDevice + "/unique_id", block.uniqueId + "\n");
    kernel.addSymlink("/sys/block/" + block.name, folder);
    // Writes the "dev" file that addPartition() reads, so the disk must be added before its
    // partitions.
    addBlockNumbers(kernel, folder, block.name, number);
    return folder;
}

void addPartition(Kernel& kernel, const std::string& blockFolder, const std::string& name, const std::string& start,
                  const std::string& size)
{
    const std::string folder = blockFolder + "/" + name;
    kernel.addFile(folder + "/start", start + "\n");
    kernel.addFile(folder + "/size", size + "\n");
    // Walks back over the digits at the end of the name: "sda12" gives 12 and "nvme0n1p2" gives 2.
    // A name without any gets index 0, and so the disk's own device number.
    std::size_t digits = name.size();
    while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9')
        --digits;
    const unsigned index = digits < name.size() ? static_cast<unsigned>(std::stoul(name.substr(digits))) : 0;
    kernel.addFile(folder + "/partition", std::to_string(index) + "\n");
    const std::string disk = kernel.readFile(blockFolder + "/dev");
    const std::size_t colon = disk.find(':');
    // The partition's minor is the disk's plus the index: partition 2 of a disk at 8:16 is 8:18.
    // The newline that ends the "dev" file does no harm, as stoul stops at it.
    const std::string number = disk.substr(0, colon) + ":" + std::to_string(std::stoul(disk.substr(colon + 1)) + index);
    addBlockNumbers(kernel, folder, name, number);
}

void addBlockNumbers(Kernel& kernel, const std::string& blockFolder, const std::string& name,
                     const std::string& number)
{
    std::string given = number;
    if (given.empty()) {
        std::error_code error;
        unsigned listed = 0;
        // Counts the links made so far, before this device's own is added below. Partitions and
        // holders count too: after sda and sda1 the next number is 8:32. If the folder cannot be
        // listed, the error ends the loop and the count of 0 gives 8:0.
        for (std::filesystem::directory_iterator entry(kernel.root() + "/sys/class/block", error), end;
             !error && entry != end; entry.increment(error))
            ++listed;
        given = "8:" + std::to_string(16 * listed);
    }
    kernel.addFile(blockFolder + "/dev", given + "\n");
    kernel.addDirectory(blockFolder + "/holders");
    kernel.addSymlink("/sys/class/block/" + name, blockFolder);
}

std::string addHolder(Kernel& kernel, const std::string& heldFolder, const std::string& holder,
                      const std::string& number)
{
    const std::string folder = "/sys/devices/virtual/block/" + holder;
    // One holder can span several devices: a second call for the same name finds its "dev" file,
    // leaves its size and number as they are, ignoring `number`, and adds just the two links
    // below.
    if (!kernel.exists(folder + "/dev")) {
        kernel.addFile(folder + "/size", "1000\n");
        kernel.addSymlink("/sys/block/" + holder, folder);
        addBlockNumbers(kernel, folder, holder, number);
    }
    kernel.addSymlink(heldFolder + "/holders/" + holder, folder);
    // The held device's name is the last part of its folder, which therefore must not end in a
    // slash.
    const std::string held = heldFolder.substr(heldFolder.rfind('/') + 1);
    kernel.addSymlink(folder + "/slaves/" + held, heldFolder);
    return folder;
}

void setMountInfo(Kernel& kernel, const std::vector<std::string>& mounts)
{
    // These two rows come first in every table, whatever is passed in; the given mounts follow
    // with ids from 30 on, all under parent 1.
    std::string table = "21 1 0:20 / /sys rw,nosuid - sysfs sysfs rw\n22 1 0:21 / /proc rw,nosuid - proc proc rw\n";
    unsigned id = 30;
    for (const std::string& mount : mounts) {
        std::istringstream fields(mount);
        std::string number, point, source;
        // Splits at white space, so a mount point containing a space has to come escaped, as the
        // kernel writes it (\040). A missing field stays empty in the row.
        fields >> number >> point >> source;
        table += std::to_string(id++) + " 1 " + number + " / " + point + " rw,relatime shared:1 - ext4 " + source +
                 " rw\n";
    }
    kernel.addFile("/proc/self/mountinfo", table);
}

void setSwaps(Kernel& kernel, const std::vector<std::string>& swaps)
{
    std::string table = "Filename\t\t\t\tType\t\tSize\t\tUsed\t\tPriority\n";
    for (const std::string& swap : swaps)
        table += swap + "                               partition\t1048572\t\t0\t\t-2\n";
    kernel.addFile("/proc/swaps", table);
}

} // namespace Sim
