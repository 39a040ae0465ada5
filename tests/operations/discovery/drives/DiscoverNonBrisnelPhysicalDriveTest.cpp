#include "operations/discovery/drives/DiscoverNonBrisnelPhysicalDrive.h"
#include "schema/controllers/HostBusAdapter.h"
#include "schema/drives/NonBrisnelPhysicalDrive.h"
#include "schema/enclosures/StorageEnclosure.h"
#include "tests/operations/discovery/CsmiMachine.h"
#include "simulator/drives/NvmeDevice.h"
#include "simulator/scsi/SgDevice.h"
#include "tests/support/rigs/HandleBuilder.h"
#include "transport/handles/DeviceHandle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace DiscoveryTest;
using TransportTest::handleWith;

const char* const DriveType = "ATTR_VALUE_TYPE_NON_BRISNEL_PHYSICAL_DRIVE";
const char* const EnclosureType = "ATTR_VALUE_TYPE_STORAGE_ENCLOSURE";

constexpr uint64_t ExpanderA = 0x500605B0000000A0ull, ExpanderC = 0x500605B0000000C0ull;
constexpr uint64_t SepA = 0x5000C500000000A1ull, SepOnAdapter = 0x5000C50000000009ull;
constexpr uint64_t DiskA1 = 0x5000C500000000A5ull, DiskA2 = 0x5000C500000000A6ull, DiskC = 0x5000C500000000C5ull,
                   DiskOnAdapter = 0x5000C50000000005ull, Tape = 0x5000C500000000C6ull;

std::string uniqueId(const Common::shared_ptr<Core::Device>& drive)
{
    return dynamic_cast<Schema::NonBrisnelPhysicalDrive&>(*drive).UniqueID();
}

std::vector<std::string> addressesOf(const std::vector<Common::shared_ptr<Core::Device>>& drives)
{
    std::vector<std::string> addresses;
    for (const auto& drive : drives)
        addresses.push_back(Core::SysMod::getSasAddress(
            dynamic_cast<Schema::NonBrisnelPhysicalDrive&>(*drive).ConcreteSCSIDevice::handle()));
    return addresses;
}

// Gives a disk the pages that make its SAS address its identifier.
void identifiedBy(Sim::SimDisk& disk, uint64_t address)
{
    disk.vpdPages[0x00] = {0, 0, 0, 1, 0x83};
    std::vector<uint8_t> page = {0, 0x83, 0, 12, 1, 3, 0, 8};
    for (int i = 7; i >= 0; --i)
        page.push_back(static_cast<uint8_t>(address >> (8 * i)));
    disk.vpdPages[0x83] = page;
}

class DrivesBehindAdapters : public ::testing::Test {
protected:
    CsmiMachine csmi;
};

TEST_F(DrivesBehindAdapters, TheCsmiWalkLeavesEnclosureDrivesToTheirEnclosure)
{
    // Expander A carries a processor: its disks belong to its enclosure.
    // Expander C has none; a processor on the adapter itself excludes
    // nothing; the tape drive is never a drive.
    csmi.addAdapterPhy(ExpanderA, 'X');
    csmi.addAdapterPhy(DiskOnAdapter, 'D');
    csmi.addAdapterPhy(ExpanderC, 'X');
    csmi.addAdapterPhy(SepOnAdapter, 'D');
    csmi.addExpander(ExpanderA, {{DiskA1, 'D'}, {SepA, 'S'}, {DiskA2, 'D'}});
    csmi.addExpander(ExpanderC, {{DiskC, 'D'}, {Tape, 'D'}});
    csmi.addSep(SepA, "VX-SB10         ", "1.00", "SA");
    csmi.addSep(SepOnAdapter, "VX-SB10         ", "1.00", "S0");
    for (uint64_t address : {DiskA1, DiskA2, DiskC, DiskOnAdapter})
        identifiedBy(*csmi.addDisk(address, "DISK"), address);
    csmi.addDisk(Tape, "TAPE", 0x01);
    csmi.plant();
    csmi.machine.reenumerate();

    const auto onAdapter = DiscoveryMachine::children(csmi.adapter(), DriveType);
    std::vector<std::string> direct = addressesOf(onAdapter);
    std::sort(direct.begin(), direct.end());
    EXPECT_EQ((std::vector<std::string>{addressText(DiskOnAdapter), addressText(DiskC)}), direct);
    const auto enclosures = DiscoveryMachine::children(csmi.adapter(), EnclosureType);
    ASSERT_EQ(1u, enclosures.size());
    const auto enclosed = DiscoveryMachine::children(enclosures[0], DriveType);
    std::vector<std::string> inEnclosure = addressesOf(enclosed);
    std::sort(inEnclosure.begin(), inEnclosure.end());
    EXPECT_EQ((std::vector<std::string>{addressText(DiskA1), addressText(DiskA2)}), inEnclosure);
    for (const auto& drive : enclosed) {
        EXPECT_EQ("DISKCO  DISK", drive->getValueFor("ATTR_NAME_DRIVE_MODEL"));
        EXPECT_EQ("ATTR_VALUE_INTERFACE_SAS", drive->getValueFor("ATTR_NAME_INTERFACE"));
    }
    std::vector<std::string> identifiers = {uniqueId(enclosed[0]), uniqueId(enclosed[1])};
    std::sort(identifiers.begin(), identifiers.end());
    EXPECT_EQ(inEnclosure, identifiers);
}

// Two disks that give no usable identifier are still accepted; each is
// known by the checksum of its own handle, so they stay two drives and
// keep their objects from one pass to the next.
TEST_F(DrivesBehindAdapters, DrivesWithoutIdentifierStayApartAcrossPasses)
{
    csmi.addAdapterPhy(DiskA1, 'D');
    csmi.addAdapterPhy(DiskA2, 'D');
    csmi.addDisk(DiskA1, "DISK ONE");
    csmi.addDisk(DiskA2, "DISK TWO");
    csmi.plant();
    csmi.machine.reenumerate();
    const auto first = DiscoveryMachine::children(csmi.adapter(), DriveType);
    ASSERT_EQ(2u, first.size());
    EXPECT_NE(uniqueId(first[0]), uniqueId(first[1]));
    for (const auto& drive : first)
        EXPECT_EQ(0u, uniqueId(drive).rfind("CHK_", 0));

    csmi.machine.reenumerate();
    const auto second = DiscoveryMachine::children(csmi.adapter(), DriveType);
    ASSERT_EQ(2u, second.size());
    EXPECT_EQ(first[0].get(), second[0].get());
    EXPECT_EQ(first[1].get(), second[1].get());
    EXPECT_EQ("1000", second[0]->getValueFor("ATTR_NAME_TOTAL_BLOCKS"));
}

// A disk with no VPD pages refuses page 00h (CHECK CONDITION, ILLEGAL
// REQUEST): that is its answer, and its identity was read. Such a unit put
// at the address of a disk known by its world wide name, of another model,
// is shown as the unit it is, not kept as the old drive.
TEST_F(DrivesBehindAdapters, AUnitWithoutVpdPagesInPlaceOfAnotherIsShownAsIt)
{
    csmi.addAdapterPhy(DiskA1, 'D');
    const std::shared_ptr<Sim::SimDisk> disk = csmi.addDisk(DiskA1, "DISK ONE");
    identifiedBy(*disk, DiskA1);
    csmi.plant();
    csmi.machine.reenumerate();
    const auto first = DiscoveryMachine::children(csmi.adapter(), DriveType);
    ASSERT_EQ(1u, first.size());
    EXPECT_EQ(addressText(DiskA1), uniqueId(first[0]));

    disk->vpdPages.clear();
    disk->inquiry = CsmiMachine::inquiry(0, "DISKCO  ", "DISK TWO", "D002");
    csmi.machine.reenumerate();
    const auto replaced = DiscoveryMachine::children(csmi.adapter(), DriveType);
    ASSERT_EQ(1u, replaced.size());
    EXPECT_EQ(0u, uniqueId(replaced[0]).rfind("CHK_", 0)) << uniqueId(replaced[0]);
    EXPECT_EQ("DISKCO  DISK TWO", replaced[0]->getValueFor("ATTR_NAME_DRIVE_MODEL"));
    EXPECT_NE(first[0].get(), replaced[0].get());
}

TEST_F(DrivesBehindAdapters, TheVolumesTransportChoosesTheIdentification)
{
    // An NVMe controller's volume is read as NVMe whatever its word says.
    std::vector<uint8_t> identify(4096, 0);
    const std::string serial = "NVSER";
    std::copy(serial.begin(), serial.end(), identify.begin() + 4);
    auto controller = std::make_shared<Sim::NvmeDevice>();
    controller->on(0x06, [identify](const nvme_admin_cmd&) {
        Sim::NvmeDevice::Answer answer;
        answer.data = identify;
        return answer;
    });
    csmi.machine.sim->addNode("/dev/nvme0", controller);
    auto namespaceDisk = std::make_shared<Sim::SimDisk>();
    namespaceDisk->blockCount = 64;
    csmi.machine.sim->addNode("/dev/nvme0n1", std::make_shared<Sim::SgDevice>(namespaceDisk));
    const std::string nvmeAdapter = handleWith({{3, "/sys/nvme0"}, {4, "/dev/nvme0"}, {23, "NVME_DEVICE"}});
    Common::shared_ptr<Core::Device> parent(new Schema::HostBusAdapter(nvmeAdapter));
    Operations::DiscoverNonBrisnelPhysicalDrive operation;
    operation.doPublish(*parent, handleWith({{4, "/dev/nvme0n1"}, {22, "SCSI"}}), true, nvmeAdapter);
    const auto drives = DiscoveryMachine::children(parent, DriveType);
    ASSERT_EQ(1u, drives.size());
    EXPECT_EQ("NVSER", uniqueId(drives[0]));
    EXPECT_EQ("ATTR_VALUE_INTERFACE_NVME", drives[0]->getValueFor("ATTR_NAME_INTERFACE"));

    // Behind another adapter, words without an identification make no
    // drive and send nothing.
    namespaceDisk->clearExchanges();
    for (const char* word : {"RAID", "OTHER", ""})
        operation.doPublish(*parent, handleWith({{4, "/dev/nvme0n1"}, {22, word}}), false, nvmeAdapter);
    EXPECT_EQ(1u, DiscoveryMachine::children(parent, DriveType).size());
    EXPECT_TRUE(namespaceDisk->exchanges().empty());
    EXPECT_EQ(1u, controller->commands().size());

    // An enclosure with an empty drive list gets no drive.
    Schema::StorageEnclosure enclosure(1, "", "E", 0);
    EXPECT_TRUE(operation.visit(enclosure));
    EXPECT_EQ(enclosure.beginChild(), enclosure.endChild());
}

// A disk that refuses ATA IDENTIFY: behind a plain SCSI adapter (SCSIPT) it
// is identified through SCSI instead; a volume known only through the ATA
// identity ioctl (ATA) is not.
TEST_F(DrivesBehindAdapters, ADiskRefusingAtaIdentifyIsASCSIDriveOnlyOnAScsiPath)
{
    auto disk = std::make_shared<Sim::ScriptedTarget>();
    disk->on(0x85, [](const Sim::ScsiExchange&) {
        Sim::ScsiAnswer answer;
        answer.status = 2;
        answer.sense = Sim::fixedSense(5, 0x20, 0); // invalid command operation code
        return answer;
    });
    disk->on(0x25, [](const Sim::ScsiExchange&) {
        Sim::ScsiAnswer answer;
        answer.dataIn = {0, 0, 0x03, 0xE7, 0, 0, 0x02, 0}; // 1000 blocks of 512 bytes
        return answer;
    });
    csmi.machine.sim->addNode("/dev/sdk", std::make_shared<Sim::SgDevice>(disk));
    const std::string adapter = handleWith({{3, "/sys/virtio0"}, {20, "5"}, {23, "DUMB_HBA"}});
    Common::shared_ptr<Core::Device> parent(new Schema::HostBusAdapter(adapter));
    Operations::DiscoverNonBrisnelPhysicalDrive operation;
    operation.doPublish(*parent, handleWith({{4, "/dev/sdk"}, {20, "5"}, {22, "ATA"}}), false, adapter);
    EXPECT_TRUE(DiscoveryMachine::children(parent, DriveType).empty());
    for (const auto& exchange : disk->exchanges())
        EXPECT_EQ(0x85, exchange.cdb[0]);

    operation.doPublish(*parent, handleWith({{4, "/dev/sdk"}, {20, "5"}, {22, "SCSIPT"}}), false, adapter);
    const auto drives = DiscoveryMachine::children(parent, DriveType);
    ASSERT_EQ(1u, drives.size());
    EXPECT_EQ("1000", drives[0]->getValueFor("ATTR_NAME_TOTAL_BLOCKS"));
    EXPECT_FALSE(drives[0]->hasAttribute("ATTR_NAME_INTERFACE")); // no INQUIRY answer: no identity
}

} // namespace
