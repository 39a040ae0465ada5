#include "simulator/kernel/FakeSysfs.h"
#include "simulator/scsi/SgDevice.h"
#include "simulator/kernel/SimKernel.h"
#include "simulator/kernel/SimDevice.h"
#include "tests/support/rigs/HandleBuilder.h"
#include "transport/handles/DeviceHandle.h"
#include "transport/devices/StorageVolumeDiscovery.h"

#include <gtest/gtest.h>

#include <sys/sysmacros.h>

#include <cerrno>
#include <linux/cciss_ioctl.h>
#include <map>
#include <memory>
#include <vector>

using namespace Interface::SysMod::Discovery;
using Core::SysMod::handleField;
using TransportTest::handleWith;

namespace {

// A disk answering the supported-pages and serial-number INQUIRY, the
// format-device and rigid-geometry mode pages and READ CAPACITY(16).
std::shared_ptr<Sim::ScriptedTarget> scsiDisk(const std::string& serial, size_t modeSenseBytes = 64)
{
    auto disk = std::make_shared<Sim::ScriptedTarget>();
    disk->on(0x12, [serial](const Sim::ScsiExchange& e) {
        Sim::ScsiAnswer answer;
        if (e.cdb[2] == 0x00)
            answer.dataIn = {0, 0, 0, 3, 0x00, 0x80, 0x83};
        else if (e.cdb[2] == 0x80) {
            answer.dataIn = {0, 0x80, 0, static_cast<uint8_t>(serial.size())};
            answer.dataIn.insert(answer.dataIn.end(), serial.begin(), serial.end());
        }
        return answer;
    });
    disk->on(0x5A, [modeSenseBytes](const Sim::ScsiExchange& e) {
        Sim::ScsiAnswer answer;
        answer.dataIn.assign(64, 0);
        answer.dataIn[8] = e.cdb[2];
        if (e.cdb[2] == 3) {
            answer.dataIn[19] = 63;                          // sectors per track
            answer.dataIn[20] = 0x02;                        // 512-byte sectors
        } else {
            answer.dataIn[12] = 0x10;                        // 16 cylinders
            answer.dataIn[13] = 255;                         // heads
        }
        answer.dataIn.resize(modeSenseBytes);
        return answer;
    });
    disk->on(0x9E, [](const Sim::ScsiExchange&) {
        Sim::ScsiAnswer answer;
        answer.dataIn.assign(32, 0);
        answer.dataIn[10] = 0x02; // 512-byte logical blocks
        answer.dataIn[13] = 3;    // eight per physical block
        return answer;
    });
    return disk;
}

class VolumeDiscovery : public ::testing::Test {
protected:
    VolumeDiscovery()
    {
        Sim::Kernel& k = sim.kernel();
        Sim::PciFunction ahci{"0000:00:1f.2", "0x010601", "0xabcd", "0x0303", "0xabcd", "0x0c03", "ahci"};
        adapterFolder = Sim::addPciFunction(k, ahci);
        const std::string host = Sim::addScsiHost(k, adapterFolder + "/ata1", "host0", "ahci");
        sda = Sim::addBlockDevice(k, Sim::addScsiDevice(k, host, "0:0:0:0", "0"), {"sda", "1000", "0", "ATA", "Disk One", ""});
        Sim::addPartition(k, sda, "sda1", "2048", "500");
        Sim::addPartition(k, sda, "sda2", "4096", "400");
        Sim::addPartition(k, sda, "sda3", "8192", "100");
        Sim::addBlockDevice(k, Sim::addScsiDevice(k, host, "0:0:1:0", "0"), {"sdb", "2000", "1", "USB", "Stick", ""});
        Sim::addBlockDevice(k, Sim::addScsiDevice(k, host, "0:0:2:0", "0"), {"sdc", "0", "1", "Card", "Reader", ""});
        Sim::addBlockDevice(k, Sim::addScsiDevice(k, host, "0:0:3:0", "0"), {"sdf", "3000", "0", "", "", "UID-F"});
        sim->addNode("/dev/sda", std::make_shared<Sim::SgDevice>(scsiDisk("  SN-A ")));
        sim->addFile("/etc/mtab", "/dev/sda1 / ext4 rw 0 0\n/dev/sdaa1 /data ext4 rw 0 0\n"
                                  "/dev/sda1 /also ext4 rw 0 0\n");
        Sim::setMountInfo(k, {"8:1 / /dev/sda1", "65:161 /data /dev/sdaa1", "8:1 /also /dev/sda1"});
        sim->addFile("/etc/fstab", "/dev/sda2 swap swap defaults 0 0\n/dev/sda3 /home ext4 defaults 0 2\n");
    }

    std::string adapter(const std::string& driver, const std::string& type = "DUMB_HBA")
    {
        return handleWith({{2, "010601"}, {3, sim->root() + adapterFolder}, {11, driver}, {20, "5"}, {23, type}});
    }
    static std::string byName(const Common::list<std::string>& volumes, const std::string& node)
    {
        for (const std::string& v : volumes)
            if (handleField(v, 4) == node)
                return v;
        return std::string();
    }

    Sim::Environment sim;
    std::string adapterFolder;
    std::string sda;
};

TEST_F(VolumeDiscovery, ListsTheAdaptersDisksWithTheirSlots)
{
    Common::list<std::string> volumes;
    EXPECT_EQ(2u, DiscoverStorageVolumes(adapter("ahci"), volumes));
    const std::string disk = byName(volumes, "/dev/sda");
    ASSERT_FALSE(disk.empty());
    const std::map<std::size_t, std::string> slots = {
        {3, sim->root() + sda}, {6, "SN-A"}, {11, "ahci"}, {16, "/dev/sda"}, {18, ""},
        {20, "5"}, {22, "SCSIPT"}, {25, "ATA     Disk One"}, {26, "YES"}};
    for (const auto& slot : slots)
        EXPECT_EQ(slot.second, handleField(disk, slot.first)) << "slot " << slot.first;

    // A node that does not open is judged by the mount table alone: no
    // partition of it is mounted.
    const std::string unopened = byName(volumes, "/dev/sdf");
    EXPECT_EQ("UID-F", handleField(unopened, 18));
    EXPECT_EQ("/dev/sdf", handleField(unopened, 25));
    EXPECT_EQ("NO", handleField(unopened, 26));
    EXPECT_EQ("OTHER", handleField(unopened, 22));

    EXPECT_EQ("/,/also", s_PartitionMountMap["/dev/sda1"]);
    EXPECT_EQ("swap", s_PartitionMountMap["/dev/sda2"]);
    EXPECT_EQ(0u, s_PartitionMountMap.count("/dev/sda3"));
}

// The mount tables as the kernel and the administrator write them: fields
// parted by runs of blanks or tabs, the table's escapes in a mount point,
// comments and empty lines passed over, a line of a device alone kept
// with no mount point; of /etc/fstab only the swap entries.
TEST(PartitionMountMap, TheTablesAreReadAsTheyAreWritten)
{
    Sim::Environment sim;
    sim->addFile("/etc/mtab", "# mounted now\n\n   \n/dev/sdb1\t/mnt/my\\040disk ext4 rw 0 0\n"
                              "  /dev/sdb2   /back\\134slash\\011tab xfs rw 0 0  \n/dev/sdb3\n/dev/sdb1 /again ext4 rw");
    sim->addFile("/etc/fstab", "\t# swap below\n/dev/sdb4 swap swap defaults 0 0\n/dev/sdb5\tswap\tswap\n"
                               "/dev/sdb6 /home ext4 defaults 0 2\n");
    const auto mounts = [] {
        RefreshPartitionMountMap();
        std::map<std::string, std::string> found;
        for (const auto& entry : s_PartitionMountMap)
            found[entry.first] = entry.second;
        return found;
    };
    EXPECT_EQ(mounts(), (std::map<std::string, std::string>{{"/dev/sdb1", "/mnt/my disk,/again"},
                                                            {"/dev/sdb2", "/back\\slash\ttab"},
                                                            {"/dev/sdb3", ""},
                                                            {"/dev/sdb4", "swap"},
                                                            {"/dev/sdb5", "swap"}}));
    EXPECT_TRUE(s_PartitionMountsKnown);
    // Where /etc/mtab cannot be opened the kernel's own list of the
    // process's mounts is read; where that is gone too (no /proc) nothing
    // is known mounted, and the map says so. /etc/fstab missing is
    // ordinary: it tells what may be mounted, not what is.
    sim->failOpen("/etc/mtab", EACCES);
    sim->addFile("/proc/self/mounts", "/dev/sdb7 /srv xfs rw 0 0\n");
    EXPECT_EQ(mounts(), (std::map<std::string, std::string>{
                            {"/dev/sdb4", "swap"}, {"/dev/sdb5", "swap"}, {"/dev/sdb7", "/srv"}}));
    EXPECT_TRUE(s_PartitionMountsKnown);
    sim->unmountProc();
    EXPECT_EQ(mounts(), (std::map<std::string, std::string>{{"/dev/sdb4", "swap"}, {"/dev/sdb5", "swap"}}));
    EXPECT_FALSE(s_PartitionMountsKnown);
    sim->failOpen("/etc/mtab", 0);
    sim->removePath("/etc/fstab");
    EXPECT_EQ(mounts().size(), 3u);
    EXPECT_TRUE(s_PartitionMountsKnown);
}

// The mount tables a case gives: the kernel's list with device numbers,
// /etc/mtab and the kernel's older list of the process's mounts (nullptr:
// no such file), and whether procfs is mounted.
struct MountTables {
    const char* name;
    const char* mountInfo; // "major:minor mount-point source"
    const char* mtab;
    const char* procMounts;
    bool proc;
};

void giveTables(Sim::Kernel& kernel, const MountTables& tables)
{
    if (tables.mountInfo != nullptr)
        Sim::setMountInfo(kernel, {tables.mountInfo});
    else
        kernel.removePath("/proc/self/mountinfo");
    if (tables.mtab != nullptr)
        kernel.addFile("/etc/mtab", tables.mtab);
    if (tables.procMounts != nullptr)
        kernel.addFile("/proc/self/mounts", tables.procMounts);
    else
        kernel.removePath("/proc/self/mounts");
    if (!tables.proc)
        kernel.unmountProc();
}

// A disk's use is read from the kernel's tables, which need no open node:
// an offline unit (the kernel lists it, its node will not open) is judged
// as one that opens. The disk is mounted whole (a file system without a
// partition table) or by a partition, found by device number; a disk whose
// name begins with its name is another. Where the kernel's list with device
// numbers is missing, /etc/mtab or its older list tells, each source by its
// node's number. Only where no table can be read (and /proc unmounted, so
// that no swap area can be known either) is the use unknown, whatever
// /etc/fstab holds.
TEST(VolumeDiscoveryMounts, ADisksUseIsReadFromTheMountTableOpenOrOffline)
{
    const struct {
        const char* line;
        const char* mountInfo;
    } mounts[] = {{"/dev/sda1 /data ext4 rw 0 0\n", "8:1 /data /dev/root"},
                  {"/dev/sda /data ext4 rw 0 0\n", "8:0 /data /dev/disk/by-uuid/0d15"}};
    for (const auto& m : mounts) {
        const char* const mounted = m.line;
        const char* const other = "/dev/sdb1 / ext4 rw 0 0\n/dev/sdaa /x ext4 rw 0 0\n/dev/sdab1 /y xfs rw 0 0\n";
        const MountTables tables[] = {
            {"mounted by number", m.mountInfo, other, other, true},
            {"other disks by number", "65:160 /x /dev/sdaa", mounted, mounted, true},
            {"mounted in /etc/mtab", nullptr, mounted, other, true},
            {"mounted in /etc/mtab without /proc", nullptr, mounted, nullptr, false},
            {"mounted in /proc/self/mounts alone", nullptr, nullptr, mounted, true},
            {"not mounted in /etc/mtab", nullptr, other, mounted, true},
            {"not mounted in /proc/self/mounts alone", nullptr, nullptr, other, true},
            {"no table: /proc unmounted", nullptr, nullptr, mounted, false},
            {"no table: /proc without the lists of mounts", nullptr, nullptr, nullptr, true},
        };
        for (const MountTables& t : tables) {
            for (const bool offline : {false, true}) {
                SCOPED_TRACE(std::string(t.name) + (offline ? ", offline" : ", opens") + ": " + mounted);
                Sim::Environment fresh;
                Sim::Kernel& k = fresh.kernel();
                Sim::PciFunction ahci{"0000:00:1f.2", "0x010601", "0xabcd", "0x0303", "0xabcd", "0x0c03", "ahci"};
                const std::string folder = Sim::addPciFunction(k, ahci);
                const std::string host = Sim::addScsiHost(k, folder + "/ata1", "host0", "ahci");
                const std::string disk = Sim::addBlockDevice(k, Sim::addScsiDevice(k, host, "0:0:0:0", "0"),
                                                             {"sda", "1000", "0", "ATA", "Disk", ""}, "8:0");
                Sim::addPartition(k, disk, "sda1", "2048", "500");
                k.addBlockNode("/dev/sda", std::make_shared<Sim::SgDevice>(scsiDisk("SN")), makedev(8, 0));
                k.addBlockNode("/dev/sda1", nullptr, makedev(8, 1));
                k.addBlockNode("/dev/sdb1", nullptr, makedev(8, 17));
                if (offline)
                    k.failOpen("/dev/sda", ENXIO);
                k.addFile("/etc/fstab", "/dev/sda1 /data ext4 defaults 0 2\n");
                giveTables(k, t);
                Common::list<std::string> volumes;
                ASSERT_EQ(1u, DiscoverStorageVolumes(handleWith({{2, "010601"}, {3, fresh->root() + folder}, {11, "ahci"},
                                                                 {20, "5"}, {23, "DUMB_HBA"}}),
                                                     volumes));
                const char* const listing = t.mountInfo != nullptr ? t.mountInfo
                                            : t.mtab != nullptr    ? t.mtab
                                            : t.proc               ? t.procMounts
                                                                   : nullptr;
                const char* expected = listing == nullptr ? "UNKNOWN"
                                       : listing == mounted || listing == m.mountInfo ? "YES"
                                                                                       : "NO";
                // Without /proc nothing tells the swap areas: a disk found
                // mounted is in use, any other of unknown use.
                if (!t.proc && std::string(expected) == "NO")
                    expected = "UNKNOWN";
                EXPECT_EQ(expected, handleField(volumes.front(), 26));
            }
        }
    }
}

// A cciss logical unit's block node: it answers the driver's logical-unit
// information with its count of opens (the asker's among them), or, where
// `answers` is false, refuses it as a driver without the request would.
class CcissUnitNode : public Sim::Device {
public:
    CcissUnitNode(bool answers, unsigned opens) : answers_(answers), opens_(opens) {}
    int ioctl(unsigned long request, void* argument, int& error) override
    {
        if (!answers_ || request != CCISS_GETLUNINFO) {
            error = ENOTTY;
            return -1;
        }
        auto* info = static_cast<LogvolInfo_struct*>(argument);
        *info = LogvolInfo_struct();
        info->num_opens = opens_;
        return 0;
    }

private:
    bool answers_;
    unsigned opens_;
};

// On cciss the driver's count of opens decides where it is answered, with a
// mount table or without; where the request fails, or the unit's node will
// not open, the kernel's tables judge, and without them the use is unknown.
TEST(VolumeDiscoveryMounts, ACcissUnitIsJudgedByItsOpenCountWhereTheDriverAnswers)
{
    const MountTables mountedTable{"mounted", "104:1 /data /dev/cciss/c0d0p1", nullptr, nullptr, true};
    const MountTables wholeTable{"mounted whole", "104:0 /data /dev/cciss/c0d0", nullptr, nullptr, true};
    const MountTables otherTable{"not mounted", "8:1 / /dev/sda1", nullptr, nullptr, true};
    const MountTables noTable{"no table", nullptr, nullptr, nullptr, false};
    enum class Node { Answers, Refuses, Offline };
    struct Case {
        Node node;
        unsigned opens;
        const MountTables& tables;
        const char* inUse;
    } const cases[] = {
        {Node::Answers, 1, mountedTable, "NO"},
        {Node::Answers, 2, otherTable, "YES"},
        {Node::Answers, 1, noTable, "NO"},
        {Node::Answers, 2, noTable, "YES"},
        {Node::Refuses, 0, mountedTable, "YES"},
        {Node::Refuses, 0, wholeTable, "YES"},
        {Node::Refuses, 0, otherTable, "NO"},
        {Node::Refuses, 0, noTable, "UNKNOWN"},
        {Node::Offline, 0, mountedTable, "YES"},
        {Node::Offline, 0, wholeTable, "YES"},
        {Node::Offline, 0, otherTable, "NO"},
        {Node::Offline, 0, noTable, "UNKNOWN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tables.name) + ", node " + std::to_string(static_cast<int>(c.node)) + ", opens " +
                     std::to_string(c.opens));
        Sim::Environment fresh;
        Sim::Kernel& k = fresh.kernel();
        Sim::PciFunction cciss{"0000:10:00.0", "0x010400", "0xabcd", "0x3230", "0xabcd", "0x3234", "cciss"};
        const std::string folder = Sim::addPciFunction(k, cciss);
        const std::string block =
            Sim::addBlockDevice(k, folder + "/cciss0/c0d0", {"cciss!c0d0", "2000000", "0", "", "", "UID-0"}, "104:0");
        Sim::addPartition(k, block, "cciss!c0d0p1", "2048", "500");
        k.addNode("/dev/cciss/c0d0", std::make_shared<CcissUnitNode>(c.node == Node::Answers, c.opens));
        if (c.node == Node::Offline)
            k.failOpen("/dev/cciss/c0d0", ENXIO);
        giveTables(k, c.tables);
        Common::list<std::string> volumes;
        ASSERT_EQ(1u, DiscoverStorageVolumes(
                          handleWith({{2, "010400"}, {3, fresh->root() + folder}, {11, "cciss"}, {23, "ARRAY_CONTROLLER"}}),
                          volumes));
        EXPECT_EQ("/dev/cciss/c0d0", handleField(volumes.front(), 16));
        EXPECT_EQ(c.inUse, handleField(volumes.front(), 26));
    }
}

TEST_F(VolumeDiscovery, FiltersByAdapterDriverAndFolder)
{
    Sim::Kernel& k = sim.kernel();
    // host20's disk is not host2's, although its folder name begins alike.
    Sim::addScsiHost(k, "/sys/devices/platform", "host2", "iscsi_tcp");
    const std::string host20 = Sim::addScsiHost(k, "/sys/devices/platform", "host20", "iscsi_tcp");
    Sim::addBlockDevice(k, Sim::addScsiDevice(k, host20, "20:0:0:0", "0"), {"sde", "10", "0", "N", "Disk", ""});
    struct Case {
        std::string adapter;
        std::vector<std::string> nodes;
    } const cases[] = {
        {adapter("ahci"), {"/dev/sda", "/dev/sdf"}},
        {adapter("aacraid"), {"/dev/sda", "/dev/sdb", "/dev/sdf"}}, // removable disks count behind aacraid
        {adapter("nvme"), {}},
        {handleWith({{3, sim->root() + "/sys/devices/platform/host2"}, {11, "iscsi_tcp"}}), {}},
        {handleWith({{3, sim->root() + host20}, {11, "iscsi_tcp"}}), {"/dev/sde"}},
        {handleWith({{11, "ahci"}}), {}}, // an adapter without a folder owns nothing
    };
    for (const Case& c : cases) {
        Common::list<std::string> volumes;
        DiscoverStorageVolumes(c.adapter, volumes);
        std::vector<std::string> nodes;
        for (const std::string& v : volumes)
            nodes.push_back(handleField(v, 4));
        std::sort(nodes.begin(), nodes.end());
        EXPECT_EQ(c.nodes, nodes) << handleField(c.adapter, 11) << " " << handleField(c.adapter, 3);
    }
}

TEST_F(VolumeDiscovery, InterfaceTextFollowsTheAdapterType)
{
    struct Case {
        std::string driver, type, text;
    } const cases[] = {{"zksa", "ARRAY_CONTROLLER", "RAID"}, {"mpt2sas", "CSMI_HBA", "SCSI"},
                       {"ahci", "DUMB_HBA", "SCSIPT"}};
    for (const Case& c : cases) {
        Common::list<std::string> volumes;
        DiscoverStorageVolumes(adapter(c.driver, c.type), volumes);
        EXPECT_EQ(c.text, handleField(byName(volumes, "/dev/sda"), 22)) << c.type;
    }
}

TEST_F(VolumeDiscovery, ExtentsAreTheMountedPartitionsAndAWholeDiskFileSystem)
{
    Common::list<std::string> volumes;
    DiscoverStorageVolumes(adapter("ahci"), volumes);
    Common::list<StorageExtentInfo> extents;
    EXPECT_EQ(2u, DiscoverStorageExtents(byName(volumes, "/dev/sda"), extents));
    std::map<uint32_t, StorageExtentInfo> byNumber;
    for (const StorageExtentInfo& e : extents)
        byNumber[e.partition] = e;
    EXPECT_EQ(2048u, byNumber[1].start);
    EXPECT_EQ(500u, byNumber[1].size);
    EXPECT_EQ("/,/also", byNumber[1].mountPoints);
    EXPECT_EQ("UNKNOWN", byNumber[1].type);
    EXPECT_EQ("swap", byNumber[2].mountPoints);

    sim->addFile("/etc/mtab", "/dev/sdf /raw xfs rw 0 0\n");
    DiscoverStorageVolumes(adapter("ahci"), volumes);
    EXPECT_EQ(1u, DiscoverStorageExtents(byName(volumes, "/dev/sdf"), extents));
    EXPECT_EQ(0u, extents.front().partition);
    EXPECT_EQ(3000u, extents.front().size);
    EXPECT_EQ("/raw", extents.front().mountPoints);
}

TEST_F(VolumeDiscovery, ScsiVolumeMeasuresFromModePagesAndReadCapacity)
{
    const std::string volume = handleWith({{3, sim->root() + sda}, {4, "/dev/sda"}, {22, "SCSI"}});
    StorageVolumeInformation info;
    EXPECT_TRUE(GetStorageVolumeInformation(volume, info));
    using Info = StorageVolumeInformation;
    EXPECT_EQ(Info::Size | Info::LogicalSectorSize | Info::PhysicalSectorSize | Info::Cylinders | Info::Heads |
                  Info::SectorsPerTrack,
              info.mask);
    EXPECT_EQ(1000u, info.size);
    EXPECT_EQ(63u, info.sectorsPerTrack);
    EXPECT_EQ(512u, info.logicalSectorSize);
    EXPECT_EQ(4096u, info.physicalSectorSize);
    EXPECT_EQ(16u, info.cylinders);
    EXPECT_EQ(255u, info.heads);

    // Mode pages cut short set nothing of theirs.
    sim->addNode("/dev/sda", std::make_shared<Sim::SgDevice>(scsiDisk("X", 12)));
    EXPECT_TRUE(GetStorageVolumeInformation(volume, info));
    EXPECT_EQ(Info::Size | Info::PhysicalSectorSize, info.mask);

    // Without a node only the mask is cleared.
    EXPECT_TRUE(GetStorageVolumeInformation(handleWith({{3, sim->root() + sda}, {4, "/dev/sdz"}}), info));
    EXPECT_EQ(0u, info.mask);
}

TEST_F(VolumeDiscovery, ScsiVolumeSendsModeSenseAndReadCapacityAsBefore)
{
    auto disk = scsiDisk("X");
    sim->addNode("/dev/sda", std::make_shared<Sim::SgDevice>(disk));
    StorageVolumeInformation info;
    EXPECT_TRUE(GetStorageVolumeInformation(handleWith({{3, sim->root() + sda}, {4, "/dev/sda"}, {22, "SCSI"}}), info));
    const std::vector<std::vector<uint8_t>> expected = {
        {0x5A, 0x08, 0x03, 0, 0, 0, 0, 0, 64, 0},
        {0x5A, 0x08, 0x04, 0, 0, 0, 0, 0, 64, 0},
        {0x9E, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 64, 0, 0},
    };
    std::vector<std::vector<uint8_t>> sent;
    for (const auto& exchange : disk->exchanges())
        sent.emplace_back(exchange.cdb.begin(), exchange.cdb.end());
    EXPECT_EQ(expected, sent);
}

TEST_F(VolumeDiscovery, ADiskRefusingAtaPassThroughTakesTheQueueLimits)
{
    auto disk = scsiDisk("SN-V");
    disk->on(0x85, [](const Sim::ScsiExchange&) {
        Sim::ScsiAnswer refused; // ILLEGAL REQUEST, invalid command operation code
        refused.status = 2;
        refused.sense = {0x70, 0, 0x05, 0, 0, 0, 0, 0x0A, 0, 0, 0, 0, 0x20, 0, 0, 0, 0, 0};
        return refused;
    });
    sim->addNode("/dev/sda", std::make_shared<Sim::SgDevice>(disk));
    sim->addFile(sda + "/queue/logical_block_size", "4096\n");
    sim->addFile(sda + "/queue/physical_block_size", "4096\n");
    StorageVolumeInformation info;
    EXPECT_TRUE(GetStorageVolumeInformation(handleWith({{3, sim->root() + sda}, {4, "/dev/sda"}, {22, "SCSIPT"}}), info));
    EXPECT_EQ(0x85, disk->exchanges().back().cdb[0]);
    EXPECT_EQ(4096u, info.logicalSectorSize);
    EXPECT_EQ(4096u, info.physicalSectorSize);
}

// An NVMe namespace as current kernels lay it out: the controller's class
// folder under the PCI function holds serial and model, the namespace its
// size and queue limits, and the namespace's "device" link names the
// controller. No SCSI command reaches an NVMe block node.
class NvmeVolume : public ::testing::Test {
protected:
    NvmeVolume()
    {
        Sim::Kernel& k = sim.kernel();
        Sim::PciFunction nvme{"0000:04:00.0", "0x010802", "0xabcd", "0x0202", "0xabcd", "0x0b02", "nvme"};
        function = Sim::addPciFunction(k, nvme);
        const std::string controller = function + "/nvme/nvme0";
        k.addFile(controller + "/serial", "NVME-SERIAL-7   \n");
        k.addFile(controller + "/model", "Simulated NVMe Disk\n");
        namespaceFolder = controller + "/nvme0n1";
        k.addFile(namespaceFolder + "/size", "4000\n");
        k.addFile(namespaceFolder + "/removable", "0\n");
        k.addFile(namespaceFolder + "/queue/logical_block_size", "4096\n");
        k.addFile(namespaceFolder + "/queue/physical_block_size", "8192\n");
        k.addSymlink(namespaceFolder + "/device", controller);
        k.addSymlink("/sys/block/nvme0n1", namespaceFolder);
        disk = std::make_shared<Sim::ScriptedTarget>();
        sim->addNode("/dev/nvme0n1", std::make_shared<Sim::SgDevice>(disk));
        sim->addFile("/etc/mtab", "/dev/nvme0n1p2 /srv ext4 rw 0 0\n");
        Sim::addBlockNumbers(k, namespaceFolder, "nvme0n1", "259:0");
        Sim::addPartition(k, namespaceFolder, "nvme0n1p2", "2048", "1000");
        Sim::setMountInfo(k, {"259:2 /srv /dev/nvme0n1p2"});
    }

    Sim::Environment sim;
    std::string function, namespaceFolder;
    std::shared_ptr<Sim::ScriptedTarget> disk;
};

TEST_F(NvmeVolume, TakesItsIdentityAndSectorSizesFromTheKernelWithoutScsiCommands)
{
    Common::list<std::string> volumes;
    ASSERT_EQ(1u, DiscoverStorageVolumes(
                      handleWith({{2, "010802"}, {3, sim->root() + function}, {11, "nvme"}, {23, "NVME_DEVICE"}}),
                      volumes));
    const std::string& volume = volumes.front();
    EXPECT_EQ("NVME-SERIAL-7", handleField(volume, 6));
    EXPECT_EQ("Simulated NVMe Disk", handleField(volume, 25));
    EXPECT_EQ("NVME", handleField(volume, 22));
    EXPECT_EQ("5", handleField(volume, 20));
    EXPECT_EQ("YES", handleField(volume, 26)); // its partition p2 is mounted

    StorageVolumeInformation info;
    EXPECT_TRUE(GetStorageVolumeInformation(volume, info));
    using Info = StorageVolumeInformation;
    EXPECT_EQ(Info::Size, info.mask & Info::Size);
    EXPECT_EQ(4000u, info.size);
    ASSERT_TRUE(info.mask & Info::LogicalSectorSize);
    EXPECT_EQ(4096u, info.logicalSectorSize);
    EXPECT_EQ(8192u, info.physicalSectorSize);
    EXPECT_TRUE(disk->exchanges().empty());
}

} // namespace
