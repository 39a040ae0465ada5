// The logical-drive description cache: its copy of the controller's
// record, the priority from the task delay, the stripe size and name it
// pushes into the drive, the partition flag from the disk's boot record
// and GPT, and the Unix mount point from the mount table.
#include "RaidModel/Implementation/Qor/objects/logical/QorBasicLogicalDrive.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorDiskProbe.h"
#include "RaidModel/Interface/tree/ModelEnums.h"
#include "RaidModel/Implementation/Qor/objects/logical/fsa/QorLogicalDriveInfo.h"
#include "tests/RaidModel/Implementation/Qor/QorLogicalDriveWorld.h"
#include "simulator/kernel/FakeSysfs.h"
#include "simulator/kernel/SimDevice.h"

#include <gmock/gmock.h>

#include <cstring>
#include <functional>

namespace QorTest {
namespace {

// A disk image the node reads from.
class DiskImage : public Sim::Device {
public:
    explicit DiskImage(std::vector<unsigned char> bytes) : bytes_(std::move(bytes)) {}
    ssize_t read(void* buffer, size_t length, off_t offset, int& error) override
    {
        (void)error;
        // An offset at or past the end returns 0, the end-of-file answer of read(). The check also
        // keeps the subtraction below from wrapping. A negative offset becomes a huge size_t in
        // the cast and ends here too.
        if (static_cast<size_t>(offset) >= bytes_.size())
            return 0;
        // A read that crosses the end is cut short: 512 bytes asked for 100 bytes before the end
        // return 100.
        const size_t n = std::min(length, bytes_.size() - static_cast<size_t>(offset));
        std::memcpy(buffer, bytes_.data() + offset, n);
        return static_cast<ssize_t>(n);
    }

private:
    std::vector<unsigned char> bytes_;
};

// Builds a disk whose first sector is an MBR with the given partition types, in slot order. The
// table has four slots, so pass at most four types: a fifth would land at byte 514, outside the
// sector.
std::vector<unsigned char> bootRecord(std::initializer_list<uint8_t> types)
{
    std::vector<unsigned char> disk(QorDiskProbeSize, 0);
    // The partition table starts at byte 446 and the type is byte 4 of a 16-byte slot, hence 450,
    // 466, 482 and 498. bootRecord({0, 0x83}) leaves the first slot empty and puts 0x83 at 466.
    size_t at = 450;
    for (uint8_t type : types) {
        disk[at] = type;
        at += 16;
    }
    disk[510] = 0x55;
    disk[511] = 0xAA;
    return disk;
}

// A protective boot record and a GPT of `count` entries of `size` bytes
// whose type GUIDs are given in their on-disk byte order.
std::vector<unsigned char> gptDisk(uint32_t count, uint32_t size, std::vector<std::vector<uint8_t>> types)
{
    // Type 0xEE in the first slot is what marks the disk as GPT; the same record without a header
    // serves as the "GPT without signature" row.
    std::vector<unsigned char> disk = bootRecord({0xEE});
    std::memcpy(&disk[512], "EFI PART", 8);
    // The revision is a little-endian 32-bit field at header offset 8, so a 1 in byte 10 reads as
    // 0x00010000.
    disk[512 + 10] = 1; // revision 1.0
    // Entry count and entry size are copied in host byte order, which matches the little-endian
    // disk format on a little-endian host.
    std::memcpy(&disk[512 + 80], &count, 4);
    std::memcpy(&disk[512 + 84], &size, 4);
    // Entries start at byte 1024, the third 512-byte sector, and entry 1 of size 128 is at 1152.
    // The count in the header is independent of the types given, so a test can claim far more
    // entries than the image holds. The types given must fit inside QorDiskProbeSize.
    for (size_t i = 0; i < types.size(); ++i)
        std::memcpy(&disk[1024 + i * size], types[i].data(), 16);
    return disk;
}

// E3C9E316-0B5C-4DB8-817D-F92DF00215AE and EBD0A0A2-B9E5-4433-87C0-68B6B72699C7 on disk.
const std::vector<uint8_t> Reserved = {0x16, 0xE3, 0xC9, 0xE3, 0x5C, 0x0B, 0xB8, 0x4D,
                                       0x81, 0x7D, 0xF9, 0x2D, 0xF0, 0x02, 0x15, 0xAE};
// The first three GUID fields are stored little-endian and the rest as written, so EBD0A0A2
// becomes A2 A0 D0 EB while 87C0 stays 87 C0.
const std::vector<uint8_t> Data = {0xA2, 0xA0, 0xD0, 0xEB, 0xE5, 0xB9, 0x33, 0x44,
                                   0x87, 0xC0, 0x68, 0xB6, 0xB7, 0x26, 0x99, 0xC7};

TEST(QorDiskProbeTest, PartitionFlagFromBootRecordAndGpt)
{
    // The third answer, "cannot tell", is compared by its number. It must stay distinct from
    // LD_NO_PARTITION, because a GPT that cannot be judged is not a disk without partitions.
    const auto unknown = static_cast<EnumLogicalDriveHasPartition>(2);
    // The GPT bounds work out like this: 129 entries of 128 bytes end at 1024 + 16512 = 17536,
    // which is past the probe buffer, and 0x2000000 * 128 is exactly 2^32, which becomes 0 in 32
    // bits and would pass a bound computed that way.
    const struct {
        const char* what;
        std::vector<unsigned char> disk;
        EnumLogicalDriveHasPartition flag;
    } rows[] = {
        {"boot record with a partition", bootRecord({0, 0x83}), LD_PARTITIONED},
        {"boot record without partitions", bootRecord({}), LD_NO_PARTITION},
        {"no boot signature", std::vector<unsigned char>(QorDiskProbeSize, 0x83), LD_NO_PARTITION},
        {"GPT with the reserved entry only", gptDisk(4, 128, {Reserved}), LD_NO_PARTITION},
        {"GPT with a further entry", gptDisk(4, 128, {Reserved, Data}), LD_PARTITIONED},
        {"GPT without signature", bootRecord({0xEE}), unknown},
        {"GPT entries past the bytes read", gptDisk(129, 128, {}), unknown},
        {"GPT whose 32-bit bound wraps", gptDisk(0x2000000, 128, {}), unknown},
        {"GPT entries smaller than 128 bytes", gptDisk(4, 16, {Data}), unknown},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(qorPartitionFlagOfBytes(row.disk.data(), row.disk.size()), row.flag);
    }
    // A short read judges only what came.
    const std::vector<unsigned char> disk = bootRecord({0x83});
    // Length 511 leaves out the 0xAA at byte 511, so the signature is incomplete and the 0x83
    // entry no longer counts.
    EXPECT_EQ(qorPartitionFlagOfBytes(disk.data(), 511), LD_NO_PARTITION);
}

TEST(QorDiskProbeTest, OnlyABlockDeviceUnderDevIsRead)
{
    Sim::Environment sim;
    auto image = std::make_shared<DiskImage>(bootRecord({0x83}));
    // The block node, the character node and the link all lead to the same partitioned image, so a
    // differing answer comes from the kind of node and not from the bytes.
    sim->addBlockNode("/dev/sdb", image);
    sim->addNode("/dev/sdc", image); // a character device
    sim->addSymlink("/dev/sdd", "sdb");
    sim->addFile("/tmp/disk", std::string(QorDiskProbeSize, '\0'));
    EXPECT_EQ(qorDiskPartitionFlag("/dev/sdb"), LD_PARTITIONED);
    EXPECT_EQ(qorDiskPartitionFlag("/dev/sdc"), LD_NO_PARTITION);
    EXPECT_EQ(qorDiskPartitionFlag("/dev/sdd"), LD_NO_PARTITION);
    // The path starts with /dev/ but climbs out of it, so a test of the prefix alone would not be
    // enough.
    EXPECT_EQ(qorDiskPartitionFlag("/dev/../tmp/disk"), LD_NO_PARTITION);
    EXPECT_EQ(qorDiskPartitionFlag("/tmp/disk"), LD_NO_PARTITION);
    EXPECT_EQ(qorDiskPartitionFlag(""), LD_NO_PARTITION);
    EXPECT_EQ(sim->openDescriptors(), 0u);
}

// The host's disk sdb (8:16) with its partition sdb1, as sysfs lists it.
void addDiskSdb(Sim::Kernel& k)
{
    Sim::BlockDevice block;
    block.name = "sdb";
    const std::string folder = Sim::addBlockDevice(k, "/sys/devices/pci0000:00/host0/target0:0:1/0:0:1:0", block, "8:16");
    Sim::addPartition(k, folder, "sdb1", "2048", "1000");
}

// The kernel's judgement of the disk's use as the drive's mount-point
// text: where it is used, "none", "unknown" where the kernel cannot tell,
// "empty" for a drive with no disk name.
TEST(QorDiskProbeTest, MountPointTextOfTheKernelsUseOfTheDisk)
{
    // This is 201 characters; the expected text is the first 128, the slash and 127 letters.
    const std::string longPoint = "/" + std::string(200, 'm');
    // The last row unmounts /proc as well, yet expects "empty": a missing disk name decides before
    // the kernel's state matters. With a name, the same missing /proc gives "unknown".
    const struct {
        const char* what;
        std::function<void(Sim::Kernel&)> setUp;
        const char* device;
        std::string mountPoint;
    } cases[] = {
        {"unused", [](Sim::Kernel&) {}, "/dev/sdb", "none"},
        {"a partition mounted as /dev/root", [](Sim::Kernel& k) { Sim::setMountInfo(k, {"8:17 / /dev/root"}); },
         "/dev/sdb", "/"},
        {"a long mount point", [&](Sim::Kernel& k) { Sim::setMountInfo(k, {"8:16 " + longPoint + " /dev/sdb"}); },
         "/dev/sdb", longPoint.substr(0, 128)},
        {"held by a device-mapper volume",
         [](Sim::Kernel& k) { Sim::addHolder(k, "/sys/class/block/sdb", "dm-0", "253:0"); }, "/dev/sdb",
         "/dev/dm-0"},
        {"swap on a partition", [](Sim::Kernel& k) { Sim::setSwaps(k, {"/dev/sdb1"}); }, "/dev/sdb", "swap"},
        {"no /proc", [](Sim::Kernel& k) { k.unmountProc(); }, "/dev/sdb", "unknown"},
        {"a disk sysfs does not list", [](Sim::Kernel&) {}, "/dev/sdc", "unknown"},
        {"no disk name", [](Sim::Kernel& k) { k.unmountProc(); }, "", "empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh environment per case keeps mounts, holders and swap entries of one row from
        // deciding the next.
        Sim::Environment sim;
        addDiskSdb(sim.kernel());
        // The disk is listed before the row's own set-up, which may refer to it, as the
        // device-mapper row does by its sysfs path.
        c.setUp(sim.kernel());
        EXPECT_EQ(qorUnixMountPoint(c.device), c.mountPoint);
        EXPECT_EQ(sim->openDescriptors(), 0u);
    }
}

class QorLogicalDriveInfoTest : public QorLogicalDriveWorld {
protected:
    // Builds a drive from a cached description and hangs it below the controller. Stripe size is
    // passed as 0 and no name is given, so the values the tests read back come from the
    // description.
    QorBasicLogicalDrive* drive(Description& d)
    {
        QorLogicalDriveInfo* info = cache(d);
        auto* ld = new QorBasicLogicalDrive(info, controller.get(), d->container.containerNumber, RAID_0, 0, 0,
                                            LD_STATE_OPTIMAL, false);
        controller->addChild(ld);
        return ld;
    }
};

TEST_F(QorLogicalDriveInfoTest, PriorityNameAndStripeFromTheDescription)
{
    open();
    // The pairs sit on both sides of each limit: a delay up to 29 gives priority 2, 30 to 79 gives
    // 1, and 80 or more gives 0.
    const struct {
        uint32_t delay;
        int priority;
    } delays[] = {{0, 2}, {29, 2}, {30, 1}, {79, 1}, {80, 0}, {1000, 0}};
    for (const auto& row : delays) {
        Description d = Description::make(1, FSA_CT_VOLUME, 512);
        d->containerDelay = row.delay;
        QorLogicalDriveInfo info(d.get(), nullptr, nullptr);
        EXPECT_EQ(info.GetTaskPriority(), row.priority) << row.delay;
        // The free function has to agree with the method for the same description.
        EXPECT_EQ(QorGetTaskPriority(&info), row.priority) << row.delay;
    }
    // The chunk size is in bytes and the stripe in KiB: 65536 / 1024 = 64. The 49152 row is 48
    // KiB, not a power of two, and is expected as 1 rather than 48. Names are padded with blanks,
    // which are trimmed down to an empty name if nothing else is there.
    const struct {
        const char name[17];
        uint32_t chunk;
        const char* logicalName;
        int stripe;
    } rows[] = {{"Data            ", 65536, "Data", 64},
                {"SixteenCharsName", 49152, "SixteenCharsName", 1},
                {"                ", 1024 * 1024, "", 1024}};
    for (const auto& row : rows) {
        Description d = Description::make(1, FSA_CT_VOLUME, 512);
        // Sixteen characters are copied without the literal's terminator, so the full-length name
        // has to be bounded by its length and not by a zero.
        std::memcpy(d->name, row.name, 16);
        d->chunkSize = row.chunk;
        QorBasicLogicalDrive* ld = drive(d);
        EXPECT_STREQ(ld->getLogicalName(), row.logicalName);
        EXPECT_EQ(ld->getStripeSize(), row.stripe);
    }
}

TEST_F(QorLogicalDriveInfoTest, PartitionFlagFromFlagsUsageNumberOrDisk)
{
    // The disk does hold a partition, so a row that wrongly went to the disk would come out as
    // LD_PARTITIONED.
    sim->addBlockNode("/dev/sdb", std::make_shared<DiskImage>(bootRecord({0x83})));
    open();
    const auto unknown = static_cast<EnumLogicalDriveHasPartition>(2);
    // The rows follow the order of judgement: the flags settle it when 0x200 is set, then usage 3
    // or container number 64 gives unknown, and the disk is the last resort.
    const struct {
        const char* what;
        uint32_t number, usage, flags;
        EnumLogicalDriveHasPartition flag;
    } rows[] = {
        {"known with partition", 1, 0, 0x200 | 0x400, LD_PARTITIONED},
        {"known unknown", 1, 0, 0x200 | 0x800, unknown},
        {"known without", 1, 0, 0x200, LD_NO_PARTITION},
        {"usage 3", 1, 3, 0, unknown},
        {"container 64", 64, 0, 0, unknown},
        {"from the disk", 1, 0, 0, LD_PARTITIONED},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Description d = Description::make(row.number, FSA_CT_VOLUME, 512);
        d->containerUsage = row.usage;
        d->containerFlags = row.flags;
        std::strcpy(d->osDeviceName, "/dev/sdb");
        // Calls recorded by open() or by the row before must not count as a read of the disk by
        // this drive.
        sim->clearCalls();
        EXPECT_EQ(drive(d)->getHasPartition(), row.flag);
        bool opened = false;
        for (const auto& call : sim->calls())
            opened = opened || (call.what == "open" && call.path == "/dev/sdb");
        // The flag alone would not show a needless read, so the recorded calls must hold an open
        // of /dev/sdb in the last row and in no other.
        EXPECT_EQ(opened, std::strcmp(row.what, "from the disk") == 0);
    }
}

// A drive spun down by power management keeps its file systems mounted:
// its use is read from the kernel whatever its power state, while the
// disk itself is read only at full speed.
TEST_F(QorLogicalDriveInfoTest, APowerSavingDriveIsJudgedInUseWithoutItsDiskRead)
{
    sim->addBlockNode("/dev/sdb", std::make_shared<DiskImage>(bootRecord({0x83})));
    addDiskSdb(sim.kernel());
    Sim::setMountInfo(sim.kernel(), {"8:17 /data /dev/sdb1"});
    open();
    // State 1 is the one in which the disk may be opened. The mount point is expected to be /data
    // in all three, since it comes from the mount table entry for 8:17, the partition sdb1.
    const struct {
        const char* what;
        uint32_t pmState;
        bool diskRead;
    } rows[] = {{"full speed", 1, true}, {"reduced speed", 2, false}, {"powered off", 3, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Description d = Description::make(1, FSA_CT_VOLUME, 512);
        d->containerUsage = 12;
        d->pmEnabled = 0x3;
        d->pmExtra = row.pmState;
        std::strcpy(d->osDeviceName, "/dev/sdb");
        sim->clearCalls();
        QorBasicLogicalDrive* ld = drive(d);
        EXPECT_EQ(ld->unixmountpoint, "/data");
        bool opened = false;
        for (const auto& call : sim->calls())
            opened = opened || (call.what == "open" && call.path == "/dev/sdb");
        // Opening the disk in the other two states could spin it up merely to look for a
        // partition.
        EXPECT_EQ(opened, row.diskRead);
    }
}

TEST_F(QorLogicalDriveInfoTest, MountPointDriveLetterAndCacheSettings)
{
    addDiskSdb(sim.kernel());
    Sim::setMountInfo(sim.kernel(), {"8:16 /srv /dev/sdb"});
    open();
    Description d = Description::make(1, FSA_CT_VOLUME, 512);
    d->containerUsage = 12;
    std::strcpy(d->osDeviceName, "/dev/sdb");
    QorLogicalDriveInfo* info = cache(d, {1, 1, {}}, {0, 1, {}});
    auto* ld = new QorBasicLogicalDrive(info, controller.get(), 1, RAID_0, 0, 0, LD_STATE_OPTIMAL, false);
    controller->addChild(ld);
    EXPECT_EQ(ld->unixmountpoint, "/srv");
    EXPECT_EQ(ld->driveLetter, "/dev/sdb");
    // The cache settings are compared only if the controller reports the feature; otherwise the
    // test stops here.
    ASSERT_NE(controller->getFeature(featCacheSupport), 0);
    EXPECT_EQ(ld->readCacheSetting, LD_CACHE_ON);
    EXPECT_EQ(ld->writeCacheSetting, LD_CACHE_ON_PROTECTED);

    // A new description of more elements replaces the old one whole.
    Description bigger = Description::make(1, FSA_CT_VOLUME, 512);
    // The members are 100 to 104, so 105 below is the first number that must not be found.
    for (uint32_t i = 0; i < 5; ++i)
        bigger.member(100 + i);
    bigger->driveLetter = 'F';
    // The update goes to the cache object alone, yet the drive's letter changes from /dev/sdb to
    // F: the cache pushes its values into the drive built on it.
    info->setFsaInfo(bigger.get(), nullptr, nullptr);
    EXPECT_EQ(info->getElementCount(), 5u);
    EXPECT_TRUE(info->hasComponent(104));
    EXPECT_FALSE(info->hasComponent(105));
    EXPECT_EQ(ld->driveLetter, "F");
}

TEST_F(QorLogicalDriveInfoTest, ElementCountFromTheControllerIsBounded)
{
    open();
    Description d = Description::make(1, FSA_CT_VOLUME, 512);
    d->numberOfElements = 0xFFFFFFF0u; // more than any buffer holds
    // Index 128 has to survive the cut, so the bound must be above 128; the marker 77 shows that
    // elements this far in are really copied.
    d.element(128).device.reserved = 77;
    QorLogicalDriveInfo info(d.get(), nullptr, nullptr);
    EXPECT_EQ(info.getElementCount(), QorLogicalDriveInfo::MaxElements);
    EXPECT_TRUE(info.hasComponent(77));
    // Valid indexes end at MaxElements - 1, and the first one past them answers null.
    EXPECT_EQ(info.element(QorLogicalDriveInfo::MaxElements), nullptr);
    // The copy must bring the elements along, not just their count.
    QorLogicalDriveInfo copy(info);
    EXPECT_TRUE(copy.hasComponent(77));
}

} // namespace
} // namespace QorTest
