// SAS disks behind a plain adapter, known by their logical unit's own
// designator: logical units behind one target port (which share the port's
// designator) are drives of their own, and a disk reached through two ports
// (which shows one logical unit designator on both) is one drive.
#include "schema/drives/NonBrisnelPhysicalDrive.h"
#include "tests/support/rigs/DiscoveryMachine.h"
#include "tests/operations/discovery/drives/AdapterDiskMachine.h"
#include "simulator/kernel/FakeSysfs.h"
#include "simulator/scsi/SgDevice.h"
#include "simulator/drives/SimDisk.h"
#include "simulator/kernel/SimKernel.h"
#include "transport/handles/DeviceHandle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* const DriveType = "ATTR_VALUE_TYPE_NON_BRISNEL_PHYSICAL_DRIVE";

std::vector<uint8_t> naa(uint8_t last) { return {0x50, 0x00, 0xC5, 0x00, 0x11, 0x22, 0x33, last}; }

// Page 83h with an NAA designator of the logical unit (association 0) and
// one of the target port it answers through (association 1).
std::vector<uint8_t> identificationPage(const std::vector<uint8_t>& unit, const std::vector<uint8_t>& port)
{
    const uint8_t unitHead[] = {0, 0x83, 0, 24, 1, 0x03, 0, 8};
    const uint8_t portHead[] = {0x61, 0x93, 0, 8}; // SAS protocol, target port, NAA
    std::vector<uint8_t> page(sizeof unitHead + unit.size() + sizeof portHead + port.size(), 0);
    auto at = std::copy(std::begin(unitHead), std::end(unitHead), page.begin());
    at = std::copy(unit.begin(), unit.end(), at);
    at = std::copy(std::begin(portHead), std::end(portHead), at);
    std::copy(port.begin(), port.end(), at);
    return page;
}

// A SAS disk (it refuses ATA commands) with a serial number and `blocks`
// blocks.
std::shared_ptr<Sim::SimDisk> sasDisk(const std::string& serial, uint64_t blocks)
{
    auto disk = std::make_shared<Sim::SimDisk>();
    disk->inquiry.assign(96, 0);
    disk->inquiry[4] = 91;
    const std::string identity = "VENDOR  SAS DISK        0001";
    std::copy(identity.begin(), identity.end(), disk->inquiry.begin() + 8);
    disk->vpdPages[0x00] = {0, 0, 0, 3, 0x00, 0x80, 0x83};
    disk->vpdPages[0x80] = {0, 0x80, 0, static_cast<uint8_t>(serial.size())};
    disk->vpdPages[0x80].insert(disk->vpdPages[0x80].end(), serial.begin(), serial.end());
    disk->ataAborts = true;
    disk->blockCount = blocks;
    return disk;
}

class LogicalUnitDrives : public ::testing::Test {
protected:
    void SetUp() override
    {
        Sim::Kernel& k = machine.sim.kernel();
        DiscoveryTest::withoutMounts(k);
        const std::string function = Sim::addPciFunction(
            k, {"0000:05:00.0", "0x010700", "0x1000", "0x0097", "0x1000", "0x3090", "mpt3sas"});
        host = Sim::addScsiHost(k, function, "host2", "mpt3sas");
    }

    // The disk as SCSI device `hctl` of the host, block device `block`.
    void attach(const std::string& hctl, const std::string& block, const std::shared_ptr<Sim::SimDisk>& disk)
    {
        Sim::Kernel& k = machine.sim.kernel();
        Sim::addBlockDevice(k, Sim::addScsiDevice(k, host, hctl, "0"),
                            {block, std::to_string(disk->blockCount), "0", "VENDOR", "SAS DISK", ""});
        k.addNode("/dev/" + block, std::make_shared<Sim::SgDevice>(disk));
    }

    // The drives of a full pass: id to its total blocks.
    std::map<std::string, std::string> drives()
    {
        machine.reenumerate();
        std::map<std::string, std::string> found;
        for (const auto& drive : machine.all(DriveType))
            found[dynamic_cast<Schema::NonBrisnelPhysicalDrive&>(*drive).UniqueID()] =
                drive->getValueFor("ATTR_NAME_TOTAL_BLOCKS");
        return found;
    }

    DiscoveryTest::DiscoveryMachine machine;
    std::string host;
};

TEST_F(LogicalUnitDrives, LogicalUnitsBehindOneTargetPortAreDrivesOfTheirOwn)
{
    const std::vector<uint8_t> port = naa(0xF0);
    auto first = sasDisk("LUN0", 16384), second = sasDisk("LUN1", 32768);
    first->vpdPages[0x83] = identificationPage(naa(0x00), port);
    second->vpdPages[0x83] = identificationPage(naa(0x01), port);
    attach("2:0:0:0", "sdb", first);
    attach("2:0:0:1", "sdc", second);
    const std::map<std::string, std::string> expected = {{"5000C50011223300", "16384"},
                                                         {"5000C50011223301", "32768"}};
    EXPECT_EQ(expected, drives());
    EXPECT_EQ(2u, machine.all(DriveType).size());
}

TEST_F(LogicalUnitDrives, ADiskThroughTwoPortsIsOneDrive)
{
    auto disk = sasDisk("DUAL", 16384);
    disk->vpdPages[0x83] = identificationPage(naa(0x07), naa(0xA0));
    // The same disk through its second port: the same logical unit, another
    // target port.
    auto other = sasDisk("DUAL", 16384);
    other->vpdPages[0x83] = identificationPage(naa(0x07), naa(0xA1));
    attach("2:0:0:0", "sdb", disk);
    attach("2:0:1:0", "sdc", other);
    const std::map<std::string, std::string> expected = {{"5000C50011223307", "16384"}};
    EXPECT_EQ(expected, drives());
    EXPECT_EQ(1u, machine.all(DriveType).size());
}

// Page 83h with only the logical unit's vendor-specific designator and the
// NAA of the target port it answers through, as a virtual disk given a port
// name and no name of its own shows.
std::vector<uint8_t> vendorNamedPage(const std::string& unit, const std::vector<uint8_t>& port)
{
    std::vector<uint8_t> page = {0, 0x83, 0, 0, 2, 0x00, 0, static_cast<uint8_t>(unit.size())};
    page.insert(page.end(), unit.begin(), unit.end());
    page.insert(page.end(), {0x61, 0x93, 0, 8});
    page.insert(page.end(), port.begin(), port.end());
    page[3] = static_cast<uint8_t>(page.size() - 4);
    return page;
}

// Logical units with no designator of their own behind one port: each is
// known by where it sits, never by the port's name, with serial numbers
// (behind one port) and without (behind another).
TEST_F(LogicalUnitDrives, LogicalUnitsNamedOnlyByTheirVendorAreDrivesOfTheirOwn)
{
    struct Unit {
        const char* hctl;
        const char* block;
        const char* serial;
        const char* name;
        uint8_t port;
    } const units[] = {
        {"2:0:0:0", "sdb", "LUN10", "LUN10", 0xF1},
        {"2:0:0:1", "sdc", "LUN11", "LUN11", 0xF1},
        {"2:0:1:0", "sdd", "", "LUN20", 0xF2},
        {"2:0:1:1", "sde", "", "LUN21", 0xF2},
    };
    for (const Unit& unit : units) {
        auto disk = sasDisk(unit.serial, 16384);
        disk->vpdPages[0x83] = vendorNamedPage(unit.name, naa(unit.port));
        attach(unit.hctl, unit.block, disk);
    }
    const std::map<std::string, std::string> found = drives();
    EXPECT_EQ(4u, found.size());
    for (const auto& drive : found)
        EXPECT_EQ(0u, drive.first.rfind("CHK_", 0)) << drive.first;
    for (const auto& drive : machine.all(DriveType))
        EXPECT_FALSE(drive->hasAttribute("ATTR_NAME_WWID"));
    EXPECT_EQ(4u, machine.all(DriveType).size());
}

} // namespace
