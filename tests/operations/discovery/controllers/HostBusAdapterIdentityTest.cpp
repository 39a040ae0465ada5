// Host bus adapters as a running kernel lays them out and renames them:
// SCSI hosts on no PCI function, and NVMe controllers the kernel numbers
// anew between two passes of one process.
#include "schema/controllers/HostBusAdapter.h"
#include "schema/drives/NonBrisnelPhysicalDrive.h"
#include "tests/support/rigs/DiscoveryMachine.h"
#include "simulator/drives/NvmeDevice.h"
#include "simulator/drives/NvmeNamespaceNode.h"
#include "simulator/drives/SimNvmeDrive.h"
#include "simulator/kernel/FakeSysfs.h"
#include "simulator/machines/devices/DriveAnswers.h"
#include "simulator/scsi/SgDevice.h"
#include "transport/handles/DeviceHandle.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using DiscoveryTest::DiscoveryMachine;
using DevicePtr = Common::shared_ptr<Core::Device>;

const char* const Hba = "ATTR_VALUE_TYPE_HBA";
const char* const DriveType = "ATTR_VALUE_TYPE_NON_BRISNEL_PHYSICAL_DRIVE";

Schema::NonBrisnelPhysicalDrive& asDrive(const DevicePtr& drive)
{
    return dynamic_cast<Schema::NonBrisnelPhysicalDrive&>(*drive);
}

class AdaptersOnTheKernel : public ::testing::Test {
protected:
    AdaptersOnTheKernel()
    {
        machine.sim.kernel().addFile("/etc/mtab", "");
        machine.sim.kernel().addFile("/etc/fstab", "");
    }

    Sim::Kernel& kernel() { return machine.sim.kernel(); }

    // The adapters of a full pass by the value of `attribute`.
    std::map<std::string, DevicePtr> adaptersBy(const char* attribute)
    {
        machine.reenumerate();
        std::map<std::string, DevicePtr> adapters;
        for (const DevicePtr& adapter : DiscoveryMachine::children(machine.root(), Hba))
            adapters[adapter->getValueFor(attribute)] = adapter;
        return adapters;
    }
    static std::vector<DevicePtr> drivesOf(const DevicePtr& adapter)
    {
        return DiscoveryMachine::children(adapter, DriveType);
    }

    DiscoveryMachine machine;
};

// Two hosts of a pseudo driver, each on its own platform device as
// scsi_debug lays them out, each with a disk: two adapters, each with its
// own disk, found again as the same two by the next pass.
TEST_F(AdaptersOnTheKernel, HostsOnNoPciFunctionAreAdaptersOfTheirOwn)
{
    for (int n : {0, 1}) {
        const std::string number = std::to_string(n + 2);
        const std::string host = Sim::addScsiHost(kernel(), "/sys/devices/pseudo_0/adapter" + std::to_string(n),
                                                  "host" + number, "scsi_debug");
        const std::string device = Sim::addScsiDevice(kernel(), host, number + ":0:0:0", "0");
        Sim::Machines::DriveSpec spec;
        spec.vendor = "Linux";
        spec.product = "scsi_debug";
        spec.serial = "DEBUG" + number;
        spec.worldWideName = 0x5333333000000000ull + n;
        spec.blocks = 16384;
        const std::string block = n == 0 ? "sda" : "sdb";
        Sim::addBlockDevice(kernel(), device, {block, "16384", "0", "Linux", "scsi_debug", ""});
        kernel().addNode("/dev/" + block, std::make_shared<Sim::SgDevice>(Sim::Machines::simulatedDisk(spec)));
    }

    machine.reenumerate();
    const std::vector<DevicePtr> adapters = DiscoveryMachine::children(machine.root(), Hba);
    ASSERT_EQ(2u, adapters.size());
    EXPECT_NE(adapters[0]->toString(), adapters[1]->toString());
    std::vector<std::string> ids;
    for (const DevicePtr& adapter : adapters) {
        EXPECT_FALSE(adapter->hasAttribute("ATTR_NAME_PCI_BUS")) << "a host on no PCI function has no PCI location";
        EXPECT_EQ("scsi_debug", adapter->getValueFor("ATTR_NAME_MARKETING_NAME"));
        const std::vector<DevicePtr> drives = drivesOf(adapter);
        ASSERT_EQ(1u, drives.size());
        ids.push_back(asDrive(drives[0]).UniqueID());
    }
    EXPECT_NE(ids[0], ids[1]);

    machine.reenumerate();
    const std::vector<DevicePtr> again = DiscoveryMachine::children(machine.root(), Hba);
    ASSERT_EQ(2u, again.size());
    EXPECT_EQ(adapters[0].get(), again[0].get());
    EXPECT_EQ(adapters[1].get(), again[1].get());
}

// Two NVMe controllers on their PCI functions 0000:30:00.0 and
// 0000:31:00.0. Between two passes the kernel numbers them the other way
// round (a rebind, a reset that probes again): each adapter is found again
// by its PCI location and then talks to its own controller through its new
// node, and so do the drives built on it.
class RenamedNvmeControllers : public AdaptersOnTheKernel {
protected:
    struct Controller {
        std::string pci;
        std::string serial;
        uint64_t blocks;
        std::shared_ptr<Sim::NvmeDevice> device = std::make_shared<Sim::NvmeDevice>();
    };

    RenamedNvmeControllers()
    {
        for (Controller* controller : {&a, &b}) {
            Sim::Machines::DriveSpec spec;
            spec.vendor = "NVME";
            spec.product = "DRIVE " + controller->serial;
            spec.serial = controller->serial;
            spec.firmware = "1.0";
            spec.blocks = controller->blocks;
            Sim::answerIdentifyAndHealthLog(*controller->device, Sim::Machines::nvmeIdentifyController(spec),
                                            {{1, Sim::nvmeIdentifyNamespace(controller->blocks, 512)}},
                                            std::vector<uint8_t>(512, 0));
            Sim::PciFunction function;
            function.address = controller->pci;
            function.classCode = "0x010802";
            function.vendor = function.subsystemVendor = "0xdec0";
            function.device = "0x0a10";
            function.subsystemDevice = "0x0001";
            function.driver = "nvme";
            controller->pci = Sim::addPciFunction(kernel(), function);
        }
    }

    // The kernel names `controller` nvme<index>, with its namespace 1.
    void name(const Controller& controller, unsigned index)
    {
        const std::string name = "nvme" + std::to_string(index), space = name + "n1";
        const std::string folder = controller.pci + "/nvme/" + name;
        kernel().addFile(folder + "/model", "NVME DRIVE " + controller.serial + "\n");
        kernel().addFile(folder + "/serial", controller.serial + "\n");
        kernel().addSymlink("/sys/class/nvme/" + name, folder);
        kernel().addFile(folder + "/" + space + "/size", std::to_string(controller.blocks) + "\n");
        kernel().addFile(folder + "/" + space + "/removable", "0\n");
        kernel().addSymlink(folder + "/" + space + "/device", folder);
        kernel().addSymlink("/sys/block/" + space, folder + "/" + space);
        kernel().addNode("/dev/" + name, controller.device);
        kernel().addNode("/dev/" + space, std::make_shared<Sim::NvmeNamespaceNode>(1));
    }
    void unname(const Controller& controller, unsigned index)
    {
        const std::string name = "nvme" + std::to_string(index);
        for (const std::string& path : {controller.pci + "/nvme", "/sys/class/nvme/" + name,
                                        "/sys/block/" + name + "n1", "/dev/" + name, "/dev/" + name + "n1"})
            kernel().removePath(path);
    }

    // Each adapter, by its PCI bus, has one drive with its own controller's
    // serial number and size, reached through the node `nodes` gives.
    void expectOwnDrives(const std::map<std::string, std::string>& nodes)
    {
        const std::map<std::string, DevicePtr> adapters = adaptersBy("ATTR_NAME_PCI_BUS");
        ASSERT_EQ(2u, adapters.size());
        for (const Controller* controller : {&a, &b}) {
            const std::string bus = controller == &a ? "48" : "49";
            ASSERT_EQ(1u, adapters.count(bus)) << bus;
            const DevicePtr& adapter = adapters.at(bus);
            using Core::SysMod::handleField;
            EXPECT_EQ(nodes.at(bus), handleField(dynamic_cast<Schema::HostBusAdapter&>(*adapter).handle(), Core::SysMod::HandleField::NodePath));
            const std::vector<DevicePtr> drives = drivesOf(adapter);
            ASSERT_EQ(1u, drives.size()) << bus;
            EXPECT_EQ(controller->serial, drives[0]->getValueFor("ATTR_NAME_SERIAL_NUMBER")) << bus;
            EXPECT_EQ(std::to_string(controller->blocks), drives[0]->getValueFor("ATTR_NAME_TOTAL_BLOCKS")) << bus;
            EXPECT_EQ(nodes.at(bus), handleField(asDrive(drives[0]).ConcreteNVMEDevice::Handle(),
                                                 Core::SysMod::HandleField::NodePath))
                << bus;
        }
    }

    Controller a{"0000:30:00.0", "SERIAL-A", 1000};
    Controller b{"0000:31:00.0", "SERIAL-B", 2000};
};

TEST_F(RenamedNvmeControllers, EachAdapterAndItsDriveTalkToTheirOwnController)
{
    name(a, 0);
    name(b, 1);
    expectOwnDrives({{"48", "/dev/nvme0"}, {"49", "/dev/nvme1"}});

    unname(a, 0);
    unname(b, 1);
    name(a, 1);
    name(b, 0);
    expectOwnDrives({{"48", "/dev/nvme1"}, {"49", "/dev/nvme0"}});
}

} // namespace
