// Builders of a fake sysfs in a simulated root: PCI functions with their
// ids and driver, SCSI hosts and devices below them, and block devices, laid
// out as the kernel does (device folders under /sys/devices, with the links
// of /sys/bus/pci/devices, /sys/class/scsi_host, /sys/bus/scsi/devices and
// /sys/block pointing at them).
#pragma once

#include "simulator/kernel/SimKernel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Sim {

struct PciFunction {
    std::string address = "0000:03:00.0"; // domain:bus:device.function
    std::string classCode = "0x010400";
    std::string vendor = "0xabcd";
    std::string device = "0x0101";
    std::string subsystemVendor = "0xabcd";
    std::string subsystemDevice = "0x0a01";
    std::string driver = "cciss";         // "" for a function without a driver
};

// The function's folder (a kernel path).
std::string addPciFunction(Kernel& kernel, const PciFunction& function);

// A SCSI host below `parent` driven by `procName`; its folder.
std::string addScsiHost(Kernel& kernel, const std::string& parent, const std::string& host,
                        const std::string& procName);

// A SCSI device `hctl` ("2:0:0:0") below a host folder with its peripheral
// type; with `sgName` a scsi_generic/<sgName> entry. Its folder.
std::string addScsiDevice(Kernel& kernel, const std::string& hostFolder, const std::string& hctl,
                          const std::string& type, const std::string& sgName = std::string());

struct BlockDevice {
    std::string name = "sda";
    std::string size = "1953525168";
    std::string removable = "0";
    std::string vendor = "ACME";
    std::string model = "Disk One";
    std::string uniqueId;                 // "" leaves the attribute out
};

// A block device of a SCSI device folder: <device>/block/<name> with its
// attributes, the /sys/block/<name> link and its device number `number`
// ("8:16"; "" for the next free one, as addBlockNumbers gives); the block
// folder.
std::string addBlockDevice(Kernel& kernel, const std::string& scsiDevice, const BlockDevice& block,
                           const std::string& number = std::string());

// A partition of a block folder: <block>/<name> with start and size, its
// number in the disk ("partition", from the name's last digits) and its
// device number (the disk's minor and that number).
void addPartition(Kernel& kernel, const std::string& blockFolder, const std::string& name, const std::string& start,
                  const std::string& size);

// What the kernel lists of every block device, in the block device's
// folder (a disk's, a partition's or a virtual device's): its device
// number ("dev"), an empty "holders" folder and its /sys/class/block/<name>
// link. An empty `number` takes the next free disk number: major 8 and 16
// minors for each block device the tree lists already.
void addBlockNumbers(Kernel& kernel, const std::string& blockFolder, const std::string& name,
                     const std::string& number = std::string());

// A virtual block device `holder` ("dm-0", "md0") of `number` holding the
// block device at `heldFolder`, linked both ways (holders/ and slaves/);
// the holder's folder.
std::string addHolder(Kernel& kernel, const std::string& heldFolder, const std::string& holder,
                      const std::string& number);

// The kernel's lists of what is mounted and of the active swap areas:
// /proc/self/mountinfo of `mounts`, each "major:minor mount-point source"
// (the fields the kernel gives, their options made up; a source may be
// any name: "/dev/root", a link), and /proc/swaps of `swaps`, each the
// area's name.
void setMountInfo(Kernel& kernel, const std::vector<std::string>& mounts);
void setSwaps(Kernel& kernel, const std::vector<std::string>& swaps);

} // namespace Sim
