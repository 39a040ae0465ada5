// Disks that report neither a world wide name nor a serial number, as a
// virtual machine's default disks do: each is known by what stays with it,
// not by its node's name or whether it is mounted.
#include "schema/drives/NonBrisnelPhysicalDrive.h"
#include "tests/support/rigs/DiscoveryMachine.h"
#include "tests/operations/discovery/drives/AdapterDiskMachine.h"
#include "simulator/kernel/FakeSysfs.h"
#include "simulator/scsi/SgDevice.h"
#include "simulator/drives/SimDisk.h"
#include "simulator/kernel/SimKernel.h"
#include "transport/handles/DeviceHandle.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

const char* const DriveType = "ATTR_VALUE_TYPE_NON_BRISNEL_PHYSICAL_DRIVE";

// A SCSI disk that answers INQUIRY with the virtual machine's default
// identity, lists only the device identification page (with a vendor
// text, no world wide name) and refuses ATA pass-through.
class DefaultDisk : public Sim::SimDisk {
public:
    DefaultDisk()
    {
        inquiry.assign(96, 0);
        inquiry[4] = 91;
        const std::string identity = "QEMU    QEMU HARDDISK   2.5+";
        std::copy(identity.begin(), identity.end(), inquiry.begin() + 8);
        vpdPages[0x00] = {0, 0, 0, 2, 0x00, 0x83};
        vpdPages[0x83] = {0, 0x83, 0, 10, 2, 0, 0, 6, 'v', 'p', 'l', 'a', 'i', 'n'};
        blockCount = 98304;
    }

protected:
    Sim::ScsiAnswer answer(const Sim::ScsiExchange& exchange) override
    {
        if (exchange.cdb.empty() || (exchange.cdb[0] != 0x85 && exchange.cdb[0] != 0xA1))
            return Sim::SimDisk::answer(exchange);
        Sim::ScsiAnswer refused; // CHECK CONDITION, ILLEGAL REQUEST
        refused.status = 2;
        refused.sense = Sim::fixedSense(5, 0x20, 0);
        return refused;
    }
};

class NamelessDisks : public ::testing::Test {
protected:
    void SetUp() override
    {
        DiscoveryTest::withoutMounts(machine.sim.kernel());
        function = addVirtioFunction("0000:00:04.0");
        attach("virtio1", 0);
    }

    std::string addVirtioFunction(const std::string& address)
    {
        return Sim::addPciFunction(machine.sim.kernel(),
                                   {address, "0x010000", "0x1af4", "0x1004", "0x1af4", "0x0008", "virtio-pci"});
    }

    // The virtio device `virtio` of the function registers its SCSI host as
    // host<number>, and the kernel finds the two disks on it as sdb and sdc.
    void attach(const std::string& virtio, int number)
    {
        Sim::Kernel& k = machine.sim.kernel();
        const std::string h = std::to_string(number);
        host = "host" + h;
        hostFolder = Sim::addScsiHost(k, function + "/" + virtio, host, "virtio_scsi");
        first = Sim::addScsiDevice(k, hostFolder, h + ":0:0:0", "0");
        second = Sim::addScsiDevice(k, hostFolder, h + ":0:1:0", "0");
        name(first, "sdb");
        name(second, "sdc");
    }

    // The driver lets go of the host and its disks.
    void detach()
    {
        Sim::Kernel& k = machine.sim.kernel();
        unname(first, "sdb");
        unname(second, "sdc");
        k.removePath("/sys/class/scsi_host/" + host);
        k.removePath("/sys/bus/scsi/devices/" + host);
        k.removePath(hostFolder.substr(0, hostFolder.rfind('/'))); // the virtio device's folder
    }

    // Gives the disk of SCSI device folder `device` the block device and
    // node `block`, as the kernel does when it finds the disk.
    void name(const std::string& device, const std::string& block)
    {
        std::shared_ptr<DefaultDisk>& disk = disks[device];
        if (!disk)
            disk = std::make_shared<DefaultDisk>();
        Sim::addBlockDevice(machine.sim.kernel(), device, {block, "98304", "0", "QEMU", "QEMU HARDDISK", ""});
        machine.sim.kernel().addNode("/dev/" + block, std::make_shared<Sim::SgDevice>(disk));
    }

    void unname(const std::string& device, const std::string& block)
    {
        Sim::Kernel& k = machine.sim.kernel();
        k.removePath("/sys/block/" + block);
        k.removePath(device + "/block/" + block);
        k.removePath("/dev/" + block);
    }

    // The drives found by a full pass, by the node their handle names.
    std::map<std::string, Common::shared_ptr<Core::Device>> pass()
    {
        machine.reenumerate();
        std::map<std::string, Common::shared_ptr<Core::Device>> found;
        for (const auto& drive : machine.all(DriveType))
            found[Core::SysMod::handleField(
                dynamic_cast<Schema::NonBrisnelPhysicalDrive&>(*drive).ConcreteSCSIDevice::handle(),
                Core::SysMod::HandleField::NodePath)] = drive;
        return found;
    }

    static std::string idOf(const Common::shared_ptr<Core::Device>& drive)
    {
        return dynamic_cast<Schema::NonBrisnelPhysicalDrive&>(*drive).UniqueID();
    }

    DiscoveryTest::DiscoveryMachine machine;
    std::string function, host, hostFolder, first, second;
    // The disk of each SCSI device folder: the same disk whatever its name.
    std::map<std::string, std::shared_ptr<DefaultDisk>> disks;
};

// Two identical disks stay two drives. Listing a swap partition of one in
// /etc/fstab and mounting a partition of the other changes neither's id nor
// its object; nor does the kernel naming them the other way round, as it
// may at the next boot: each drive then sends to its disk's new node.
TEST_F(NamelessDisks, KeepTheirIdAndObjectAcrossMountsAndNames)
{
    auto before = pass();
    ASSERT_EQ(2u, before.size());
    const std::string firstId = idOf(before["/dev/sdb"]), secondId = idOf(before["/dev/sdc"]);
    EXPECT_EQ(0u, firstId.rfind("CHK_", 0)) << firstId;
    EXPECT_EQ(0u, secondId.rfind("CHK_", 0)) << secondId;
    EXPECT_NE(firstId, secondId);

    machine.sim.kernel().addFile("/etc/fstab", "/dev/sdb1 swap swap defaults 0 0\n");
    machine.sim.kernel().addFile("/etc/mtab", "/dev/sdc1 /mnt ext4 rw 0 0\n");
    auto mounted = pass();
    ASSERT_EQ(2u, mounted.size());
    EXPECT_EQ(before["/dev/sdb"].get(), mounted["/dev/sdb"].get());
    EXPECT_EQ(before["/dev/sdc"].get(), mounted["/dev/sdc"].get());
    EXPECT_EQ(firstId, idOf(mounted["/dev/sdb"]));
    EXPECT_EQ(secondId, idOf(mounted["/dev/sdc"]));

    unname(first, "sdb");
    unname(second, "sdc");
    name(first, "sdc");
    name(second, "sdb");
    auto renamed = pass();
    ASSERT_EQ(2u, renamed.size());
    EXPECT_EQ(firstId, idOf(renamed["/dev/sdc"]));
    EXPECT_EQ(secondId, idOf(renamed["/dev/sdb"]));
    // The kept drives are reached through their new nodes.
    EXPECT_EQ(before["/dev/sdb"].get(), renamed["/dev/sdc"].get());
    EXPECT_EQ(before["/dev/sdc"].get(), renamed["/dev/sdb"].get());
}

// The kernel numbers SCSI hosts, and virtio devices, in the order it probes
// their drivers: loaded after another driver's six hosts, the virtio host is
// host6 and its disks 6:0:0:0 and 6:0:1:0. Each disk keeps its id and its
// object all the same; a disk at the same address below another function
// has an id of its own.
TEST_F(NamelessDisks, KeepTheirIdWhenTheirHostIsNumberedAnew)
{
    auto before = pass();
    ASSERT_EQ(2u, before.size());
    const std::string firstId = idOf(before["/dev/sdb"]), secondId = idOf(before["/dev/sdc"]);

    detach();
    Sim::Kernel& k = machine.sim.kernel();
    const std::string ahci = DiscoveryTest::addAhciFunction(k);
    for (int port = 0; port < 6; ++port)
        Sim::addScsiHost(k, ahci + "/ata" + std::to_string(port + 1), "host" + std::to_string(port), "ahci");
    attach("virtio0", 6);
    const std::string other = addVirtioFunction("0000:00:05.0");
    const std::string otherHost = Sim::addScsiHost(k, other + "/virtio2", "host7", "virtio_scsi");
    const std::string otherDisk = Sim::addScsiDevice(k, otherHost, "7:0:0:0", "0");
    name(otherDisk, "sdd");

    auto renumbered = pass();
    ASSERT_EQ(3u, renumbered.size());
    EXPECT_EQ(firstId, idOf(renumbered["/dev/sdb"]));
    EXPECT_EQ(secondId, idOf(renumbered["/dev/sdc"]));
    EXPECT_EQ(before["/dev/sdb"].get(), renumbered["/dev/sdb"].get());
    EXPECT_EQ(before["/dev/sdc"].get(), renumbered["/dev/sdc"].get());
    const std::string otherId = idOf(renumbered["/dev/sdd"]);
    EXPECT_EQ(0u, otherId.rfind("CHK_", 0)) << otherId;
    EXPECT_NE(firstId, otherId);
}

} // namespace

namespace {

// A SATA disk behind AHCI that reports neither serial number nor world wide
// name in its IDENTIFY data, as a virtual machine's disk without a serial
// does; the kernel's translation answers INQUIRY for it.
std::shared_ptr<Sim::SimDisk> namelessSataDisk()
{
    auto disk = std::make_shared<Sim::SimDisk>();
    disk->inquiry.assign(96, 0);
    disk->inquiry[4] = 91;
    const std::string identity = "ATA     NAMELESS SATA   1.0 ";
    std::copy(identity.begin(), identity.end(), disk->inquiry.begin() + 8);
    disk->vpdPages[0x00] = {0, 0, 0, 2, 0x00, 0x89};
    disk->ataIdentify.assign(512, 0);
    std::string model = "NAMELESS SATA";
    model.resize(40, ' ');
    for (std::size_t i = 0; i < model.size(); i += 2) { // words, high byte first
        disk->ataIdentify[54 + i] = static_cast<uint8_t>(model[i + 1]);
        disk->ataIdentify[54 + i + 1] = static_cast<uint8_t>(model[i]);
    }
    disk->ataIdentify[200] = 0x40; // 64 sectors
    disk->blockCount = 64;
    return disk;
}

// Two such disks on the first two ports of an AHCI function. Each keeps its
// id and its object when /etc/fstab lists a swap partition of one (its
// volume then in use), when the kernel names them the other way round, and
// when the ports' hosts are numbered anew; they never share one.
TEST(NamelessSataDisks, KeepTheirIdThroughSwapLinesRenamesAndRenumbering)
{
    DiscoveryTest::DiscoveryMachine machine;
    Sim::Kernel& k = machine.sim.kernel();
    DiscoveryTest::withoutMounts(k);
    const std::string ahci = DiscoveryTest::addAhciFunction(k);
    const std::shared_ptr<Sim::SimDisk> disks[] = {namelessSataDisk(), namelessSataDisk()};
    std::string devices[2];
    // The ports' hosts from `first` on; port p's disk is block device names[p].
    const auto attach = [&](int first, const std::string (&names)[2]) {
        for (int port = 0; port < 2; ++port) {
            const std::string h = std::to_string(first + port);
            const std::string host = Sim::addScsiHost(k, ahci + "/ata" + std::to_string(port + 1), "host" + h, "ahci");
            devices[port] = Sim::addScsiDevice(k, host, h + ":0:0:0", "0");
            Sim::addBlockDevice(k, devices[port], {names[port], "64", "0", "ATA", "NAMELESS SATA", ""});
            k.addNode("/dev/" + names[port], std::make_shared<Sim::SgDevice>(disks[port]));
        }
    };
    const auto detach = [&](int first, const std::string (&names)[2]) {
        for (int port = 0; port < 2; ++port) {
            const std::string host = "host" + std::to_string(first + port);
            k.removePath("/sys/block/" + names[port]);
            k.removePath("/dev/" + names[port]);
            k.removePath("/sys/class/scsi_host/" + host);
            k.removePath("/sys/bus/scsi/devices/" + host);
            k.removePath(ahci + "/ata" + std::to_string(port + 1));
        }
    };
    // Each port's drive after a full pass, by the node its handle names.
    const auto pass = [&](const std::string (&names)[2]) {
        machine.reenumerate();
        std::map<std::string, Common::shared_ptr<Core::Device>> byNode;
        for (const auto& drive : machine.all(DriveType))
            byNode[Core::SysMod::handleField(
                dynamic_cast<Schema::NonBrisnelPhysicalDrive&>(*drive).ConcreteSCSIDevice::handle(),
                Core::SysMod::HandleField::NodePath)] = drive;
        EXPECT_EQ(2u, byNode.size());
        return std::vector<Common::shared_ptr<Core::Device>>{byNode["/dev/" + names[0]], byNode["/dev/" + names[1]]};
    };
    const auto idOf = [](const Common::shared_ptr<Core::Device>& drive) {
        return drive ? dynamic_cast<Schema::NonBrisnelPhysicalDrive&>(*drive).UniqueID() : std::string("none");
    };

    const std::string named[2] = {"sda", "sdb"}, swapped[2] = {"sdb", "sda"};
    attach(0, named);
    const auto before = pass(named);
    const std::string ids[2] = {idOf(before[0]), idOf(before[1])};
    for (const std::string& id : ids)
        EXPECT_EQ(0u, id.rfind("CHK_", 0)) << id;
    EXPECT_NE(ids[0], ids[1]);

    k.addFile("/etc/fstab", "/dev/sda1 swap swap defaults 0 0\n");
    const auto withSwap = pass(named);
    detach(0, named);
    attach(0, swapped);
    const auto renamed = pass(swapped);
    detach(0, swapped);
    for (int host = 0; host < 4; ++host) // another driver's hosts first
        Sim::addScsiHost(k, "/sys/devices/platform/other" + std::to_string(host), "host" + std::to_string(host),
                         "other");
    attach(4, swapped);
    const auto renumbered = pass(swapped);
    for (int port = 0; port < 2; ++port) {
        SCOPED_TRACE(port);
        for (const auto* found : {&withSwap, &renamed, &renumbered}) {
            EXPECT_EQ(ids[port], idOf((*found)[port]));
            EXPECT_EQ(before[port].get(), (*found)[port].get());
        }
    }
}

} // namespace
