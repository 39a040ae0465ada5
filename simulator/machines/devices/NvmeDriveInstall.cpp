// An NVMe drive of a machine description on the host's NVMe driver: its
// controller node /dev/nvmeN answering identify (controller and namespace)
// and the health log, its namespace /dev/nvmeNn1 as a block device of that
// controller, and the sysfs entries of its PCI function and controller with
// the same model, serial number, firmware and size.
#include "simulator/machines/devices/NvmeDriveInstall.h"

#include "simulator/kernel/FakeSysfs.h"
#include "simulator/drives/NvmeNamespaceNode.h"
#include "simulator/drives/SimNvmeDrive.h"
#include "simulator/machines/devices/DriveAnswers.h"

#include <cstdio>

namespace Sim {
namespace Machines {

void addNvmeDrive(const DriveSpec& drive, unsigned index, Kernel& kernel, BuiltMachine& machine)
{
    auto device = std::make_shared<NvmeDevice>();
    answerIdentifyAndHealthLog(*device, nvmeIdentifyController(drive), {{1, nvmeIdentifyNamespace(drive.blocks, 512)}},
                               std::vector<uint8_t>(512, 0));
    const std::string name = "nvme" + std::to_string(index);
    kernel.addNode("/dev/" + name, device);
    PciFunction function;
    char address[16];
    std::snprintf(address, sizeof address, "0000:%02x:00.0", 0x30 + index);
    function.address = address;
    function.classCode = "0x010802";
    function.vendor = function.subsystemVendor = "0xdec0";
    function.device = "0x0a10";
    function.subsystemDevice = "0x0001";
    function.driver = "nvme";
    const std::string pci = addPciFunction(kernel, function);
    // As current kernels lay it out: the controller nvme/nvmeN below its
    // PCI function (also /sys/class/nvme/nvmeN) with its model, serial
    // number and firmware, and its namespace 1 below it: the block device
    // the host sees, linked from /sys/block, whose node names its namespace
    // and refuses SCSI commands.
    const std::string controllerFolder = pci + "/nvme/" + name;
    kernel.addFile(controllerFolder + "/model", drive.vendor + " " + drive.product + "\n");
    kernel.addFile(controllerFolder + "/serial", drive.serial + "\n");
    kernel.addFile(controllerFolder + "/firmware_rev", drive.firmware + "\n");
    kernel.addSymlink("/sys/class/nvme/" + name, controllerFolder);
    const std::string space = name + "n1";
    const std::string spaceFolder = controllerFolder + "/" + space;
    kernel.addFile(spaceFolder + "/size", std::to_string(drive.blocks) + "\n");
    kernel.addFile(spaceFolder + "/removable", "0\n");
    kernel.addSymlink(spaceFolder + "/device", controllerFolder);
    kernel.addSymlink("/sys/block/" + space, spaceFolder);
    addBlockNumbers(kernel, spaceFolder, space, "259:" + std::to_string(machine.nvmeDrives.size()));
    kernel.addNode("/dev/" + space, std::make_shared<NvmeNamespaceNode>(1));
    machine.nvmeDrives.push_back(device);
}

} // namespace Machines
} // namespace Sim
