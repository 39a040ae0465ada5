/*
 * Runs discovery against a simulated CSMI adapter and checks the device tree that comes out. The
 * same simulated disks are reachable twice, as SAS addresses on the adapter's topology and as sd
 * block devices below its PCI function. The test builds both views, enumerates once, then checks
 * the drives, volumes and extents, and finally the associations that join a volume to its drive.
 */
#include "core/devicemodel/DeviceAssociation.h"
#include "tests/operations/discovery/CsmiMachine.h"
#include "simulator/kernel/FakeSysfs.h"
#include "simulator/scsi/SgDevice.h"
#include "tests/support/rigs/HandleBuilder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using namespace DiscoveryTest;

const char* const DriveType = "ATTR_VALUE_TYPE_NON_BRISNEL_PHYSICAL_DRIVE";
const char* const VolumeType = "ATTR_VALUE_TYPE_STORAGE_VOLUME";

// A SAS disk of the topology that is also the operating system's block
// device sdX below the adapter's PCI function: one identity on both paths.
std::shared_ptr<Sim::SimDisk> sasDisk(CsmiMachine& csmi, uint64_t address, const std::string& product,
                                      const std::string& serial)
{
    auto disk = csmi.addDisk(address, product);
    // Page 0x00 lists the supported pages, here two of them, so a reader that consults the list
    // first finds 0x80 and 0x83.
    disk->vpdPages[0x00] = {0, 0, 0, 2, 0x80, 0x83};
    // The page length 12 covers a 4-byte descriptor header plus the 8 address bytes appended
    // below. Code set 1 is binary and designator type 3 is NAA.
    std::vector<uint8_t> page = {0, 0x83, 0, 12, 1, 3, 0, 8};
    // Most significant byte first: 0x5000C50000000005 becomes 50 00 C5 00 00 00 00 05. The index
    // is signed so that the loop can end at -1.
    for (int i = 7; i >= 0; --i)
        page.push_back(static_cast<uint8_t>(address >> (8 * i)));
    disk->vpdPages[0x83] = page;
    // The length is held in one byte, so a serial must stay below 256 characters.
    std::vector<uint8_t> unit = {0, 0x80, 0, static_cast<uint8_t>(serial.size())};
    unit.insert(unit.end(), serial.begin(), serial.end());
    disk->vpdPages[0x80] = unit;
    return disk;
}

// A CSMI adapter with a disk on its own phy and an expander with an
// enclosure processor and a second disk; both disks are block devices of
// the adapter, the first with a mounted partition.
TEST(EndToEndAdapterDrives, DrivesVolumesExtentsAndTheirAssociations)
{
    CsmiMachine csmi;
    constexpr uint64_t Expander = 0x500605B0000000A0ull, Sep = 0x5000C500000000A1ull,
                       Direct = 0x5000C50000000005ull, Enclosed = 0x5000C500000000A5ull;
    csmi.addAdapterPhy(Direct, 'D');
    csmi.addAdapterPhy(Expander, 'X');
    csmi.addExpander(Expander, {{Sep, 'S'}, {Enclosed, 'D'}});
    csmi.addSep(Sep, "VX-SB10         ", "1.00", "SEP1");
    auto direct = sasDisk(csmi, Direct, "DISK A", "SER-A");
    auto enclosed = sasDisk(csmi, Enclosed, "DISK B", "SER-B");

    Sim::Kernel& k = csmi.machine.sim.kernel();
    Sim::PciFunction function{"0000:04:00.0", "0x010700", "0xabcd", "0x0072", "0xabcd", "0x3020", "mpt2sas"};
    // The returned folder ties the two views together: the SCSI host hangs below it, and the
    // handle's entry 3 names the same folder under the simulator's root.
    const std::string folder = Sim::addPciFunction(k, function);
    const std::string host = Sim::addScsiHost(k, folder, "host4", "mpt2sas");
    const std::string sdb =
        Sim::addBlockDevice(k, Sim::addScsiDevice(k, host, "4:0:0:0", "0"), {"sdb", "1000", "0", "DISKCO", "DISK A", ""});
    Sim::addPartition(k, sdb, "sdb1", "2048", "800");
    Sim::addBlockDevice(k, Sim::addScsiDevice(k, host, "4:0:1:0", "0"), {"sdc", "1000", "0", "DISKCO", "DISK B", ""});
    // Each node wraps the very SimDisk that sits in the SAS topology, so inquiries through
    // /dev/sdb and through the adapter reach the same VPD pages.
    k.addNode("/dev/sdb", std::make_shared<Sim::SgDevice>(direct));
    k.addNode("/dev/sdc", std::make_shared<Sim::SgDevice>(enclosed));
    // This line mounts sdb1 on /data, the mount point expected of the extent further down; sdc
    // gets neither a partition nor a mount.
    k.addFile("/etc/mtab", "/dev/sdb1 /data ext4 rw 0 0\n");
    k.addFile("/etc/fstab", "");
    csmi.handle = TransportTest::handleWith({{0, "ABCD0072"}, {1, "ABCD3020"}, {3, csmi.machine.sim->root() + folder},
                                             {4, "/dev/mpt2ctl:CSMIDEVID:0"}, {5, "S:3"}, {11, "mpt2sas"},
                                             {15, "0000040000"}, {20, "3"}, {23, "CSMI_HBA"}});
    csmi.plant();
    csmi.machine.reenumerate();

    const auto adapter = csmi.adapter();
    ASSERT_TRUE(adapter);
    const auto onAdapter = DiscoveryMachine::children(adapter, DriveType);
    // Exactly one drive: the disk behind the expander must appear under the enclosure and not here
    // as well.
    ASSERT_EQ(1u, onAdapter.size());
    EXPECT_EQ(addressText(Direct), onAdapter[0]->getValueFor("ATTR_NAME_WWID"));
    const auto enclosures = DiscoveryMachine::children(adapter, "ATTR_VALUE_TYPE_STORAGE_ENCLOSURE");
    ASSERT_EQ(1u, enclosures.size());
    const auto inEnclosure = DiscoveryMachine::children(enclosures[0], DriveType);
    ASSERT_EQ(1u, inEnclosure.size());
    EXPECT_EQ("SER-B", inEnclosure[0]->getValueFor("ATTR_NAME_SERIAL_NUMBER"));

    std::map<std::string, Common::shared_ptr<Core::Device>> volumes;
    // Keyed by access name because the checks below look volumes up by path, independent of
    // discovery order. Two volumes with the same name would collapse into one entry and fail the
    // count of 2.
    for (const auto& volume : DiscoveryMachine::children(adapter, VolumeType))
        volumes[volume->getValueFor("ATTR_NAME_DRIVE_ACCESS_NAME")] = volume;
    ASSERT_EQ(2u, volumes.size());
    const auto& sdbVolume = volumes.at("/dev/sdb");
    EXPECT_EQ("ATTR_VALUE_VOLUME_BUS_TYPE_SCSI", sdbVolume->getValueFor("ATTR_NAME_VOLUME_BUS_TYPE"));
    const auto extents = DiscoveryMachine::children(sdbVolume, "ATTR_VALUE_TYPE_DISK_EXTENT");
    ASSERT_EQ(1u, extents.size());
    EXPECT_EQ("/data", extents[0]->getValueFor("ATTR_NAME_DISK_EXTENT_MOUNT_POINT"));

    // Each volume is linked with its drive, both ways, wherever the drive
    // hangs.
    const std::pair<const char*, Common::shared_ptr<Core::Device>> links[] = {{"/dev/sdb", onAdapter[0]},
                                                                             {"/dev/sdc", inEnclosure[0]}};
    for (const auto& link : links) {
        SCOPED_TRACE(link.first);
        const auto association = volumes.at(link.first)->getAssociation("ASSOCIATION_STORAGE_VOLUME_DEVICE");
        ASSERT_TRUE(association);
        // std::distance yields a signed value, hence 1 rather than 1u. The check also guards the
        // dereference of beginDevice() that follows.
        ASSERT_EQ(1, std::distance(association->beginDevice(), association->endDevice()));
        // Compares pointers, so the association has to lead to the same device object found in the
        // tree, not to an equal copy.
        EXPECT_EQ(link.second.get(), association->beginDevice()->get());
        ASSERT_TRUE(link.second->getAssociation("ASSOCIATION_STORAGE_VOLUME_DEVICE"));
    }
}

} // namespace
