/*
 * Asks Platform::diskUse about disks of a simulated kernel and checks both the state and the place
 * of use it reports. Each case starts from a new environment with the same idle disks, applies one
 * change to the mount tables, swap lists, holders or nodes, and then asks once about one device.
 * Use is expected to be found by device number, through partitions and stacked volumes, and an
 * answer that cannot be established has to be Unknown and not Unused. A second table covers swap
 * areas that /etc/fstab merely lists, which count only when the caller asks for them.
 */
#include "platform/DiskUse.h"

#include "simulator/kernel/FakeSysfs.h"
#include "simulator/kernel/SimKernel.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/sysmacros.h>

namespace {

using State = Platform::DiskUse::State;

// The disks sdc (8:32, partitions sdc1 and sdc2), sdcd (8:48, partition
// sdcd1: a disk whose name begins with sdc's), nvme0n1 (259:0) and
// nvme0n10 (259:1), nothing mounted on them, no swap.
void addDisks(Sim::Kernel& k)
{
    // The cases rely on partition numbers that follow their disk's: sdc is 8:32, so sdc1 is 8:33
    // and sdc2 is 8:34, while sdcd at 8:48 has sdcd1 at 8:49. An empty partition means the disk
    // has none.
    const struct {
        const char* name;
        const char* number;
        const char* partition;
    } disks[] = {
        {"sdc", "8:32", "sdc1"}, {"sdcd", "8:48", "sdcd1"}, {"nvme0n1", "259:0", ""}, {"nvme0n10", "259:16", ""}};
    unsigned target = 0;
    for (const auto& d : disks) {
        Sim::BlockDevice block;
        block.name = d.name;
        // The counter gives each disk a path of its own, 0:0:0:0 for the first and 0:0:1:0 for the
        // second. The returned folder is where the partitions are added.
        const std::string folder =
            Sim::addBlockDevice(k, "/sys/devices/pci0000:00/host0/target0:0:" + std::to_string(target) + "/0:0:" +
                                       std::to_string(target) + ":0", block, d.number);
        ++target;
        if (*d.partition != '\0')
            Sim::addPartition(k, folder, d.partition, "2048", "1000");
        if (std::string(d.name) == "sdc")
            Sim::addPartition(k, folder, "sdc2", "4096", "1000");
    }
}

// Each of the kernel's ways of using a disk, under the names the tables
// give, and each answer it may fail to give.
TEST(DiskUse, TheKernelsDeviceNumbersTellADisksUseWhateverTheNames)
{
    // Matches the folder made by addDisks only because sdc is the first disk in its table and so
    // gets target 0. Reordering that table would break the cases that use this path.
    const std::string sdc = "/sys/devices/pci0000:00/host0/target0:0:0/0:0:0:0/block/sdc";
    const struct {
        const char* what;
        std::function<void(Sim::Kernel&)> setUp;
        const char* node;
        State state;
        // The expected place: a mount point, the word swap, or the holder's node when a volume
        // holds the disk without being mounted. Empty for Unused and Unknown.
        const char* where;
    } cases[] = {
        {"nothing uses it", [](Sim::Kernel&) {}, "/dev/sdc", State::Unused, ""},
        {"the whole disk mounted", [](Sim::Kernel& k) { Sim::setMountInfo(k, {"8:32 /data /dev/sdc"}); },
         "/dev/sdc", State::InUse, "/data"},
        {"a partition mounted as /dev/root", [](Sim::Kernel& k) { Sim::setMountInfo(k, {"8:33 / /dev/root"}); },
         "/dev/sdc", State::InUse, "/"},
        {"a partition mounted by a by-uuid link",
         [](Sim::Kernel& k) { Sim::setMountInfo(k, {"8:34 /srv /dev/disk/by-uuid/0b1e"}); }, "/dev/sdc",
         State::InUse, "/srv"},
        {"another disk whose name begins with it",
         [](Sim::Kernel& k) { Sim::setMountInfo(k, {"8:49 /x /dev/sdcd1", "8:48 /y /dev/sdcd"}); }, "/dev/sdc",
         State::Unused, ""},
        {"that other disk itself",
         [](Sim::Kernel& k) { Sim::setMountInfo(k, {"8:49 /x /dev/sdcd1"}); }, "/dev/sdcd", State::InUse, "/x"},
        {"a namespace whose name begins with it",
         [](Sim::Kernel& k) { Sim::setMountInfo(k, {"259:16 /ten /dev/nvme0n10"}); }, "/dev/nvme0n1",
         State::Unused, ""},
        {"an anonymous device number, the source a partition",
         [](Sim::Kernel& k) {
             // The mount entry's own number, 0:45, belongs to no disk here, so only its source can
             // lead to sdc. The node supplies the number 8:34 that makes this possible.
             k.addBlockNode("/dev/sdc2", nullptr, makedev(8, 34));
             Sim::setMountInfo(k, {"0:45 /pool /dev/sdc2"});
         },
         "/dev/sdc", State::InUse, "/pool"},
        {"a mounted device-mapper volume on the disk",
         [sdc](Sim::Kernel& k) {
             // The mounted number 253:0 is that of the holder and not of the disk, so the match is
             // found by following the disk's holders.
             Sim::addHolder(k, sdc, "dm-0", "253:0");
             Sim::setMountInfo(k, {"253:0 / /dev/mapper/vg0-root"});
         },
         "/dev/sdc", State::InUse, "/"},
        {"an unmounted device-mapper volume on a partition",
         [sdc](Sim::Kernel& k) { Sim::addHolder(k, sdc + "/sdc2", "dm-1", "253:1"); }, "/dev/sdc", State::InUse,
         "/dev/dm-1"},
        {"an md array of a partition, a volume on it mounted",
         [sdc](Sim::Kernel& k) {
             // Two layers have to be climbed: sdc1 is held by md0, and md0 by dm-2, whose number
             // 253:2 is the mounted one. The folder returned for md0 is what the second holder is
             // attached to.
             const std::string md = Sim::addHolder(k, sdc + "/sdc1", "md0", "9:0");
             Sim::addHolder(k, md, "dm-2", "253:2");
             Sim::setMountInfo(k, {"253:2 /home /dev/mapper/vg1-home"});
         },
         "/dev/sdc", State::InUse, "/home"},
        {"a partition as swap, by its node",
         [](Sim::Kernel& k) {
             // This swap entry can be matched through the node's number, 8:34. The next case adds
             // no node, which leaves the name sdc1 as the only clue.
             k.addBlockNode("/dev/sdc2", nullptr, makedev(8, 34));
             Sim::setSwaps(k, {"/dev/sdc2"});
         },
         "/dev/sdc", State::InUse, "swap"},
        {"a partition as swap, the kernel's name alone",
         [](Sim::Kernel& k) { Sim::setSwaps(k, {"/dev/sdc1"}); }, "/dev/sdc", State::InUse, "swap"},
        {"another disk's partition as swap", [](Sim::Kernel& k) { Sim::setSwaps(k, {"/dev/sdcd1"}); }, "/dev/sdc",
         State::Unused, ""},
        {"no mountinfo: /etc/mtab by a link",
         [](Sim::Kernel& k) {
             // The older table holds no device numbers, so the source must be followed: the link
             // leads to /dev/sdc1, its node gives 8:33, and that is a partition of sdc.
             k.removePath("/proc/self/mountinfo");
             k.addBlockNode("/dev/sdc1", nullptr, makedev(8, 33));
             k.addSymlink("/dev/disk/by-uuid/0b1e", "/dev/sdc1");
             k.addFile("/etc/mtab", "/dev/disk/by-uuid/0b1e /boot ext4 rw 0 0\n");
         },
         "/dev/sdc", State::InUse, "/boot"},
        {"no mountinfo: /proc/self/mounts of other disks",
         [](Sim::Kernel& k) {
             // A fallback table that was read and names only another disk is enough for Unused;
             // Unknown is kept for the case where no table can be read.
             k.removePath("/proc/self/mountinfo");
             k.addBlockNode("/dev/sdcd1", nullptr, makedev(8, 49));
             k.addFile("/proc/self/mounts", "/dev/sdcd1 /x ext4 rw 0 0\n");
         },
         "/dev/sdc", State::Unused, ""},
        {"no table of mounts",
         [](Sim::Kernel& k) {
             k.removePath("/proc/self/mountinfo");
             k.removePath("/proc/self/mounts");
         },
         "/dev/sdc", State::Unknown, ""},
        {"no list of swap areas", [](Sim::Kernel& k) { k.removePath("/proc/swaps"); }, "/dev/sdc", State::Unknown,
         ""},
        {"no list of swap areas, but mounted",
         [](Sim::Kernel& k) {
             // Unlike the case before, the missing swap list does not matter here: a use that has
             // been found settles the answer, and only a negative one needs every source.
             k.removePath("/proc/swaps");
             Sim::setMountInfo(k, {"8:33 /data /dev/sdc1"});
         },
         "/dev/sdc", State::InUse, "/data"},
        {"no /proc", [](Sim::Kernel& k) { k.unmountProc(); }, "/dev/sdc", State::Unknown, ""},
        {"a partition's holders unlisted", [sdc](Sim::Kernel& k) { k.removePath(sdc + "/sdc1/holders"); },
         "/dev/sdc", State::Unknown, ""},
        {"no device number", [sdc](Sim::Kernel& k) { k.removePath(sdc + "/dev"); }, "/dev/sdc", State::Unknown, ""},
        {"a disk sysfs does not list", [](Sim::Kernel&) {}, "/dev/sdz", State::Unknown, ""},
        {"no node under /dev", [](Sim::Kernel&) {}, "/tmp/sdc", State::Unknown, ""},
        {"a path climbing out of /dev", [](Sim::Kernel&) {}, "/dev/../sys/block/sdc", State::Unknown, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new environment for each case, since the changes, removed paths above all, would
        // otherwise carry over into the next one.
        Sim::Environment sim;
        addDisks(sim.kernel());
        c.setUp(sim.kernel());
        const Platform::DiskUse use = Platform::diskUse(c.node);
        EXPECT_EQ(use.state, c.state);
        EXPECT_EQ(use.where, c.where);
        // Holds on every path, including those that end early with Unknown: whatever was opened
        // during the query has been closed again.
        EXPECT_EQ(sim->openDescriptors(), 0u);
        for (const Sim::Kernel::Call& call : sim->calls()) {
            if (call.what == "open") {
                // The mask keeps the access mode and drops the other flags, so O_RDONLY with
                // O_CLOEXEC passes while O_WRONLY or O_RDWR fails. Asking about a disk must not
                // open anything for writing.
                EXPECT_EQ(call.value & O_ACCMODE, static_cast<uint64_t>(O_RDONLY)) << call.path;
            }
        }
    }
}

// Asked to, a swap area /etc/fstab lists on the disk counts whether it is
// active or not: by its node's number, by the /dev/disk link of a UUID=,
// LABEL= or PARTUUID= source, or by a partition's name where no node is
// there (one sysfs does not list too); another disk's, or a line whose
// mount point is not swap, does not.
TEST(DiskUse, ASwapAreaTheFileSystemTableListsCountsWhereAskedFor)
{
    const struct {
        const char* fstab;
        // The state expected when listed areas are asked for. Without that request each of these
        // tables gives Unused.
        State listed;
    } cases[] = {
        {"/dev/sdc2 swap swap defaults 0 0\n", State::InUse},
        {"UUID=5a5a none swap sw 0 0\nUUID=5a5a swap swap sw 0 0\n", State::InUse},
        {"LABEL=spare\tswap\tswap\n", State::InUse},
        {"/dev/sdc7 swap swap defaults 0 0\n", State::InUse},
        {"/dev/sdc1 /home ext4 defaults 0 2\n", State::Unused},
        {"# /dev/sdc1 swap swap\n/dev/sdcd1 swap swap defaults 0 0\n", State::Unused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fstab);
        Sim::Environment sim;
        addDisks(sim.kernel());
        // Of sdc's partitions only sdc1 gets a node, and both links lead to it. The entries for
        // sdc2 and sdc7 therefore have nothing but their names to go by.
        sim->addBlockNode("/dev/sdc1", nullptr, makedev(8, 33));
        sim->addSymlink("/dev/disk/by-uuid/5a5a", "/dev/sdc1");
        sim->addSymlink("/dev/disk/by-label/spare", "/dev/sdc1");
        sim->addFile("/etc/fstab", c.fstab);
        // The same simulated kernel is asked twice, so the second argument is the only difference
        // between the answers. The areas are listed but not active, which is why the plain call
        // must not count them.
        EXPECT_EQ(Platform::diskUse("/dev/sdc", true).state, c.listed);
        EXPECT_EQ(Platform::diskUse("/dev/sdc").state, State::Unused);
    }
}

} // namespace
