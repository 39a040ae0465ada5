#include "simulator/kernel/FakeSysfs.h"

namespace Sim {

std::string addPciFunction(Kernel& kernel, const PciFunction& function)
{
    const std::string folder = "/sys/devices/pci" + function.address.substr(0, 7) + "/" + function.address;
    kernel.addFile(folder + "/class", function.classCode + "\n");
    kernel.addFile(folder + "/vendor", function.vendor + "\n");
    kernel.addFile(folder + "/device", function.device + "\n");
    kernel.addFile(folder + "/subsystem_vendor", function.subsystemVendor + "\n");
    kernel.addFile(folder + "/subsystem_device", function.subsystemDevice + "\n");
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
    const std::string target = hctl.substr(0, hctl.rfind(':'));
    const std::string folder = hostFolder + "/target" + target + "/" + hctl;
    kernel.addFile(folder + "/type", type + "\n");
    if (!sgName.empty())
        kernel.addDirectory(folder + "/scsi_generic/" + sgName);
    return folder;
}

std::string addBlockDevice(Kernel& kernel, const std::string& scsiDevice, const BlockDevice& block)
{
    const std::string folder = scsiDevice + "/block/" + block.name;
    kernel.addFile(folder + "/size", block.size + "\n");
    kernel.addFile(folder + "/removable", block.removable + "\n");
    kernel.addSymlink(folder + "/device", scsiDevice);
    kernel.addFile(scsiDevice + "/vendor", block.vendor + "\n");
    kernel.addFile(scsiDevice + "/model", block.model + "\n");
    if (!block.uniqueId.empty())
        kernel.addFile(scsiDevice + "/unique_id", block.uniqueId + "\n");
    kernel.addSymlink("/sys/block/" + block.name, folder);
    return folder;
}

void addPartition(Kernel& kernel, const std::string& blockFolder, const std::string& name, const std::string& start,
                  const std::string& size)
{
    kernel.addFile(blockFolder + "/" + name + "/start", start + "\n");
    kernel.addFile(blockFolder + "/" + name + "/size", size + "\n");
}

} // namespace Sim
