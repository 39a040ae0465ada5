/*
 * Adds the driver's entries to a simulated kernel piece by piece, each method writing its own at
 * once. The major number set at construction must serve both /proc/devices and the adapters'
 * device numbers, since it ties the two together. Only the SCSI device list carries over from call
 * to call.
 */
#include "simulator/aac/AacDriverTree.h"

#include <sys/sysmacros.h>

namespace Sim {

// The kernel is held by reference and must outlive this object.
AacDriverTree::AacDriverTree(Kernel& k, unsigned m) : kernel(k), majorNumber(m) {}

void AacDriverTree::addDriver()
{
    kernel.addDirectory("/sys/bus/pci/drivers/aacraid");
    kernel.addSymlink("/sys/bus/pci/drivers/aacraid/0000:03:00.0", "/sys/devices/pci0000:00/0000:03:00.0");
    kernel.addDirectory("/sys/bus/pci/drivers/ahci");
    kernel.addFile("/proc/devices", "Character devices:\n  1 mem\n  4 tty\n" + std::to_string(majorNumber) +
                                        " aac\n\nBlock devices:\n  8 sd\n");
}

void AacDriverTree::addHost(int host, const std::string& procName)
{
    kernel.addFile("/sys/class/scsi_host/host" + std::to_string(host) + "/proc_name", procName + "\n");
}

void AacDriverTree::addProcHost(int host)
{
    kernel.addFile("/proc/scsi/aacraid/" + std::to_string(host), "");
}

void AacDriverTree::addAdapter(unsigned index, std::shared_ptr<AacAdapter> adapter, bool makeNode)
{
    const dev_t number = makedev(majorNumber, index);
    kernel.addCharacterDevice(number, adapter);
    if (makeNode)
        kernel.addNode("/dev/aac" + std::to_string(index), adapter, number);
}

void AacDriverTree::addScsiDevice(const std::string& vendor, const std::string& model)
{
    scsiList += "Host: scsi0 Channel: 00 Id: 00 Lun: 00\n  Vendor: " + vendor + " Model: " + model + " Rev: 1.0\n";
    // Hands over the whole list, earlier devices included.
    kernel.addFile("/proc/scsi/scsi", scsiList);
}

} // namespace Sim
