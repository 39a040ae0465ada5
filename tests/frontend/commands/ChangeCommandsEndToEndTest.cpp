// CREATE, DELETE, ROMUPDATE and RESET through the entry, the back end's
// library object and the simulated "mixed" machine: the array controller
// of the framework family is controller 1, the firmware-API adapter 2.
// The simulated adapter takes a creation's description but does not go on
// to present the new drive, so what the tests check of a creation is the
// description it received.
// The machine lives for a whole test, so that one command sees what the
// one before it changed.
#include "tests/frontend/RebuiltMachineRun.h"
#include "tests/frontend/TextChecks.h"
#include "simulator/aac/logical/AacCreationCommands.h"
#include "simulator/aac/logical/AacSnapshotConfiguration.h"
#include "simulator/aac/services/AacFlashImage.h"
#include "simulator/aac/services/AacFlashMemory.h"
#include "simulator/kernel/SimBytes.h"
#include "simulator/kernel/FakeSysfs.h"
#include "common/text/Conversion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sys/sysmacros.h>
#include <sys/stat.h>

using namespace FrontendTest;

namespace {

class ChangeCommandsEndToEnd : public RebuiltMachineRun {
protected:
    void SetUp() override { build(); }
    void TearDown() override
    {
        snapshot.reset();
        RebuiltMachineRun::TearDown();
    }

    // The machine built afresh (after `change`), its firmware-API adapter
    // describing itself through the configuration snapshot.
    void buildDescribedThroughSnapshot(const Change& change = {})
    {
        snapshot.reset();
        build(change);
        snapshot = std::make_unique<Sim::AacSnapshotConfiguration>(
            *machine.adapters.front(), spec.controllers[1],
            const_cast<Sim::AacPartitionTableModel&>(*machine.partitionTables.front()),
            const_cast<Sim::AacContainerInfoModel&>(*machine.containerInfo.front()), nullptr);
    }

    std::unique_ptr<Sim::AacSnapshotConfiguration> snapshot;
};

// A drive's disk as the kernel lists it: its sysfs folder, node and
// device number, and those of its partition 1.
struct Disk {
    std::string folder;
    std::string node;
    std::string number;
    std::string partitionFolder;
    std::string partitionNode;
    std::string partitionNumber;
};
using Disks = std::vector<Disk>; // the firmware-API adapter's, the framework family's

// The sd disk `name` the host presents, given a partition 1.
Disk partitionedDisk(Sim::Kernel& k, const std::string& name)
{
    const std::string folder = "/sys/class/block/" + name;
    Sim::addPartition(k, folder, name + "1", "2048", "1000000");
    const std::string number = Common::Trim(k.readFile(folder + "/dev"));
    const std::string partition = number.substr(0, number.find(':') + 1) +
                                  std::to_string(std::stoul(number.substr(number.find(':') + 1)) + 1);
    return {folder, "/dev/" + name, number, folder + "/" + name + "1", "/dev/" + name + "1", partition};
}

// The framework family's logical drive 0 as the host's /dev/cciss/c0d1,
// with a partition 1.
Disk frameworkDisk(Sim::Kernel& k)
{
    Sim::BlockDevice block;
    block.name = "cciss!c0d1";
    block.size = "2000000";
    block.uniqueId = "600C0DE0514000000000000000000000";
    const std::string folder =
        Sim::addBlockDevice(k, "/sys/devices/pci0000:10/0000:10:00.0/cciss0/c0d1", block, "104:16");
    Sim::addPartition(k, folder, "cciss!c0d1p1", "2048", "1000000");
    return {folder, "/dev/cciss/c0d1", "104:16", folder + "/cciss!c0d1p1", "/dev/cciss/c0d1p1", "104:17"};
}

enum class Use { Mounted, Other, Unknown };

// How the kernel uses the two disks: set up by `setUp`; `where` is where
// the firmware-API family says a disk is used.
struct KernelState {
    const char* name;
    std::function<void(Sim::Kernel&, const Disks&)> setUp;
    Use use;
    const char* where;
};

// A file system mounted on the whole disks or on partitions, under
// whatever name the table gives (the node, /dev/root, a by-uuid link;
// /proc/self/mountinfo by device number, or where there is none /etc/mtab
// or /proc/self/mounts by the source's), a device-mapper volume or an md
// array holding a disk or a partition, swap on partitions; only other
// disks used (whose names begin with the disks'); the kernel's tables not
// readable.
std::vector<KernelState> kernelStates()
{
    auto mountAll = [](Sim::Kernel& k, const Disks& disks, bool partitions, const std::string& source) {
        std::vector<std::string> mounts;
        for (const Disk& d : disks)
            mounts.push_back((partitions ? d.partitionNumber : d.number) + " /data " +
                             (source.empty() ? (partitions ? d.partitionNode : d.node) : source));
        Sim::setMountInfo(k, mounts);
    };
    // The kernel's list of mounts gone, the older table listing each
    // drive's partition by `source` (its node when empty), a block node.
    auto tableAlone = [](Sim::Kernel& k, const Disks& disks, const std::string& table, const std::string& link) {
        k.removePath("/proc/self/mountinfo");
        std::string lines;
        for (const Disk& d : disks) {
            const std::size_t colon = d.partitionNumber.find(':');
            k.addBlockNode(d.partitionNode, nullptr,
                           makedev(std::stoul(d.partitionNumber.substr(0, colon)),
                                   std::stoul(d.partitionNumber.substr(colon + 1))));
            std::string source = d.partitionNode;
            if (!link.empty()) {
                source = link + d.number.substr(d.number.find(':') + 1);
                k.addSymlink(source, d.partitionNode);
            }
            lines += source + " /data ext4 rw 0 0\n";
        }
        k.addFile(table, lines);
    };
    return {
        {"whole disks mounted", [=](Sim::Kernel& k, const Disks& d) { mountAll(k, d, false, ""); }, Use::Mounted,
         "/data"},
        {"partitions mounted", [=](Sim::Kernel& k, const Disks& d) { mountAll(k, d, true, ""); }, Use::Mounted,
         "/data"},
        {"partitions mounted as /dev/root", [=](Sim::Kernel& k, const Disks& d) { mountAll(k, d, true, "/dev/root"); },
         Use::Mounted, "/data"},
        {"partitions mounted by a by-uuid link",
         [=](Sim::Kernel& k, const Disks& d) { mountAll(k, d, true, "/dev/disk/by-uuid/5e1f"); }, Use::Mounted,
         "/data"},
        {"partitions in /etc/mtab alone",
         [=](Sim::Kernel& k, const Disks& d) { tableAlone(k, d, "/etc/mtab", ""); }, Use::Mounted, "/data"},
        {"partitions in /proc/self/mounts alone",
         [=](Sim::Kernel& k, const Disks& d) { tableAlone(k, d, "/proc/self/mounts", ""); }, Use::Mounted, "/data"},
        {"by-uuid links in /etc/mtab alone",
         [=](Sim::Kernel& k, const Disks& d) { tableAlone(k, d, "/etc/mtab", "/dev/disk/by-uuid/5e1f-"); },
         Use::Mounted, "/data"},
        {"device-mapper volumes on the disks, mounted",
         [=](Sim::Kernel& k, const Disks& d) {
             Sim::addHolder(k, d[0].folder, "dm-0", "253:0");
             Sim::addHolder(k, d[1].folder, "dm-1", "253:1");
             Sim::setMountInfo(k, {"253:0 /data /dev/mapper/vg0-root", "253:1 /data /dev/mapper/vg1-root"});
         },
         Use::Mounted, "/data"},
        {"device-mapper volumes on partitions, unmounted",
         [=](Sim::Kernel& k, const Disks& d) {
             Sim::addHolder(k, d[0].partitionFolder, "dm-0", "253:0");
             Sim::addHolder(k, d[1].partitionFolder, "dm-1", "253:1");
         },
         Use::Mounted, "/dev/dm-0"},
        {"md array members",
         [=](Sim::Kernel& k, const Disks& d) {
             Sim::addHolder(k, d[0].folder, "md0", "9:0");
             Sim::addHolder(k, d[1].partitionFolder, "md0", "9:0");
         },
         Use::Mounted, "/dev/md0"},
        {"swap on partitions",
         [=](Sim::Kernel& k, const Disks& d) { Sim::setSwaps(k, {d[0].partitionNode, d[1].partitionNode}); },
         Use::Mounted, "swap"},
        {"other disks",
         [=](Sim::Kernel& k, const Disks&) {
             Sim::setMountInfo(k, {"65:160 /x /dev/sdaa", "65:177 /y /dev/sdab1", "104:160 /z /dev/cciss/c0d10"});
             Sim::setSwaps(k, {"/dev/sdaa2", "/dev/cciss/c0d10p2"});
         },
         Use::Other, ""},
        {"no table",
         [=](Sim::Kernel& k, const Disks&) {
             k.removePath("/proc/self/mountinfo");
             k.removePath("/proc/self/mounts");
         },
         Use::Unknown, ""},
        {"no list of swap areas", [=](Sim::Kernel& k, const Disks&) { k.removePath("/proc/swaps"); }, Use::Unknown,
         ""},
    };
}

} // namespace

TEST_F(ChangeCommandsEndToEnd, FirmwareAdapterKeepsAMountedLogicalDrive)
{
    Sim::Kernel& k = sim->kernel();
    Sim::setMountInfo(k, {Common::Trim(k.readFile("/sys/class/block/sda/dev")) + " /data /dev/sda"});
    RunResult refused = run({"DELETE", "2", "LOGICALDRIVE", "0", "noprompt"});
    EXPECT_EQ(refused.exitCode, 2) << refused.out << refused.err;
    EXPECT_TRUE(contains(refused.err, "Logical device 0 is mounted on /data and cannot be deleted.\n")) << refused.err;
    EXPECT_TRUE(contains(run({"GETCONFIG", "2", "LD"}).out, "Logical Device Number 0\n"));
}

// Every change that destroys a logical drive, on both families, where the
// kernel uses the drive's disk: a file system mounted on the whole disk or
// on a partition, under whatever name the table gives (the node, /dev/root,
// a by-uuid link; /proc/self/mountinfo by device number, or where there is
// none /etc/mtab or /proc/self/mounts by the source's), a device-mapper
// volume or an md array holding the disk or a partition, swap on a
// partition; where it uses only other disks (whose names begin with the
// drive's); and where the kernel's tables cannot be read. A drive in use
// is refused as mounted (the firmware-API family telling where), one whose
// use cannot be known with that reason and the same exit code, and nothing
// is changed: the firmware-API adapter's configuration reads as before,
// the framework-family controller is sent no write. The firmware-API drive
// 0 is /dev/sda; the framework family's logical drive 0 is the host's
// /dev/cciss/c0d1, a volume whose node will not open (a unit set offline),
// so that the kernel's tables alone tell its use. With only other disks
// used the change goes on.
TEST_F(ChangeCommandsEndToEnd, NoFamilyDestroysADriveMountedWholeOrByAPartitionOrOfMountsUnknown)
{
    enum class Family { Firmware, Framework };
    const char* const unknownDelete =
        "Logical device 0 cannot be deleted: its mounts cannot be known (no mount table can be read).\n";
    const char* const mountedDelete = "Logical device 0 is mounted on /data and cannot be deleted.\n";
    const char* const frameworkUnknown = "A logical device's mounts cannot be known (no mount table can be read).\n";
    struct Change {
        Family family;
        std::vector<std::string> words;
        bool multipleDelete; // the adapter deletes several drives in one request
        const char* mounted; // the refusal of a drive mounted on /data
        const char* unknown; // the refusal without a mount table
        int exitCode;
    } const changes[] = {
        {Family::Firmware, {"DELETE", "2", "LOGICALDRIVE", "0", "noprompt"}, false, mountedDelete, unknownDelete, 2},
        {Family::Firmware, {"CREATE", "2", "LOGICALDRIVE", "RVOLUME", "0", "1", "noprompt"}, false,
         "Logical device #0 is mounted on /data and cannot be altered.\n",
         "Logical device #0 cannot be altered: its mounts cannot be known (no mount table can be read).\n", 2},
        {Family::Firmware, {"TASK", "START", "2", "LOGICALDRIVE", "0", "CLEAR", "noprompt"}, false,
         "The selected logical device is mounted on /data and cannot be altered.\n",
         "The selected logical device cannot be altered: its mounts cannot be known (no mount table can be read).\n",
         2},
        {Family::Firmware, {"DELETE", "2", "LOGICALDRIVE", "ALL", "noprompt"}, true, mountedDelete, unknownDelete, 2},
        {Family::Firmware, {"DELETE", "2", "LOGICALDRIVE", "0", "0", "noprompt"}, true, mountedDelete, unknownDelete,
         2},
        // Force option 1 spares the drive: the request has nothing left.
        {Family::Firmware, {"DELETE", "2", "LOGICALDRIVE", "0", "0", "PRESERVEPARTITION", "noprompt"}, true,
         mountedDelete, unknownDelete, 1},
        {Family::Firmware, {"SETCONFIG", "2", "DEFAULT", "noprompt"}, false, mountedDelete, unknownDelete, 2},
        {Family::Framework, {"DELETE", "1", "LOGICALDRIVE", "0", "noprompt"}, false, "In use by os.\n",
         frameworkUnknown, 1},
        {Family::Framework, {"DELETE", "1", "ARRAY", "0", "noprompt"}, false, "Not all logical drives deleteable.\n",
         frameworkUnknown, 1},
        {Family::Framework, {"SETCONFIG", "1", "DEFAULT", "noprompt"}, false, "Has mounted volumes\n",
         frameworkUnknown, 1},
    };
    const std::vector<KernelState> tables = kernelStates();
    for (const Change& c : changes) {
        for (const KernelState& t : tables) {
            SCOPED_TRACE(std::string(t.name) + ": " + c.words[0] + " " + c.words[2] + " " + c.words[3] +
                         (c.multipleDelete ? " (one request)" : ""));
            build();
            Sim::Kernel& k = sim->kernel();
            const Disks disks = {partitionedDisk(k, "sda"), frameworkDisk(k)};
            k.removePath("/proc/self/mounts");
            t.setUp(k, disks);
            if (c.multipleDelete)
                machine.adapters[0]->model().options3 |= 1u << 31;
            const bool firmware = c.family == Family::Firmware;
            const std::vector<std::string> listing = {"GETCONFIG", firmware ? "2" : "1", "LD"};
            const RunResult before = run(listing);
            ASSERT_EQ(before.exitCode, 0) << before.out << before.err;
            ASSERT_TRUE(contains(before.out, "Logical Device Number 0\n")) << before.out;
            machine.frameworkControllers[0]->clearRequests();
            const RunResult result = run(c.words);
            unsigned writes = 0;
            for (const Sim::BmicController::Request& request : machine.frameworkControllers[0]->requests())
                writes += request.direction == Sim::BmicController::Direction::Out ? 1 : 0;
            const std::string said = result.out + result.err;
            std::string mounted = c.mounted;
            if (firmware)
                mounted.replace(mounted.find("/data"), 5, t.where);
            if (t.use == Use::Other) {
                EXPECT_FALSE(contains(said, "mounted on")) << said;
                EXPECT_FALSE(contains(said, c.unknown)) << said;
                if (!firmware) {
                    EXPECT_EQ(result.exitCode, 0) << said;
                    EXPECT_GT(writes, 0u);
                }
                continue;
            }
            EXPECT_EQ(result.exitCode, c.exitCode) << said;
            EXPECT_TRUE(contains(said, t.use == Use::Mounted ? mounted : c.unknown)) << said;
            if (t.use == Use::Unknown) {
                EXPECT_FALSE(contains(said, c.mounted)) << said;
            }
            EXPECT_EQ(writes, 0u);
            // A listing goes on all the same, the drive still there.
            EXPECT_EQ(run(listing).out, before.out);
        }
    }
}

// The JBOD deletions, DELETE JBOD and the reset's, against the same
// kernel states. The firmware-API adapter describes itself through the
// configuration snapshot and takes JBOD requests; a drive added to it
// (0,6) is made a JBOD, which the host reaches as an sd disk of its own
// on the drive's physical channel. A JBOD whose disk is in use is refused
// as mounted, one whose use cannot be known (the tables unreadable, or the
// host presenting no disk for it) with that reason, and no JBOD or logical
// drive is deleted: the adapter takes no change. With only other disks
// used the JBOD is deleted.
TEST_F(ChangeCommandsEndToEnd, NoJbodIsDeletedWhileItsDiskIsInUseOrOfUseUnknown)
{
    const char* const unknownJbod =
        "JBOD 0,6 cannot be deleted: its mounts cannot be known (no mount table can be read).\n";
    const char* const noDisk = "JBOD 0,6 cannot be deleted: its mounts cannot be known (no host disk is found for it).\n";
    const std::vector<std::string> changes[] = {
        {"DELETE", "2", "JBOD", "0,6", "noprompt"},
        {"DELETE", "2", "JBOD", "ALL", "noprompt"},
        {"SETCONFIG", "2", "DEFAULT", "noprompt"},
    };
    // The host's SCSI device folder of the JBOD's disk, found by its
    // address (channel 1, target 6, LUN 0: the drive's bus 0 plus one).
    auto scsiDeviceOfJbod = [this]() -> std::string {
        std::error_code error;
        for (std::filesystem::directory_iterator entry(sim->kernel().root() + "/sys/class/scsi_device", error), end;
             !error && entry != end; entry.increment(error)) {
            const std::string name = entry->path().filename().string();
            if (name.size() > 6 && name.compare(name.size() - 6, 6, ":1:6:0") == 0)
                return "/sys/class/scsi_device/" + name;
        }
        return "";
    };
    std::vector<KernelState> states = kernelStates();
    states.push_back({"no host disk for the JBOD",
                      [&](Sim::Kernel& k, const Disks& d) {
                          k.removePath(scsiDeviceOfJbod() + "/device/block");
                          k.removePath(d[0].folder);
                          k.removePath(d[0].node);
                      },
                      Use::Unknown, ""});
    for (const std::vector<std::string>& c : changes) {
        for (const KernelState& t : states) {
            SCOPED_TRACE(std::string(t.name) + ": " + c[0] + " " + c[2] + " " + c[3]);
            buildDescribedThroughSnapshot([](Sim::Machines::MachineSpec& machineSpec) {
                Sim::Machines::DriveSpec d = machineSpec.controllers[1].drives[0];
                d.serial = "SIMJBOD006";
                d.worldWideName |= 0x600;
                machineSpec.controllers[1].drives.push_back(d);
            });
            snapshot->offerJbods();
            const RunResult made = run({"CREATE", "2", "JBOD", "0,6", "noprompt"});
            ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
            ASSERT_EQ(snapshot->jbods(), std::set<uint16_t>{6});
            const std::string device = scsiDeviceOfJbod();
            ASSERT_FALSE(device.empty());
            std::vector<std::string> names;
            std::error_code error;
            for (std::filesystem::directory_iterator entry(sim->kernel().root() + device + "/device/block", error),
                 end;
                 !error && entry != end; entry.increment(error))
                names.push_back(entry->path().filename().string());
            ASSERT_EQ(names.size(), 1u);
            Sim::Kernel& k = sim->kernel();
            const Disks disks = {partitionedDisk(k, names[0]), frameworkDisk(k)};
            k.removePath("/proc/self/mounts");
            t.setUp(k, disks);
            const uint64_t changesBefore = Sim::Machines::changesTaken(machine);
            const RunResult result = run(c);
            const std::string said = result.out + result.err;
            if (t.use == Use::Other) {
                EXPECT_FALSE(contains(said, "cannot be deleted")) << said;
                EXPECT_TRUE(snapshot->jbods().empty()) << said;
                continue;
            }
            std::string mounted = std::string("JBOD 0,6 is mounted on ") + t.where + " and cannot be deleted.\n";
            const char* unknown = std::string(t.name) == "no host disk for the JBOD" ? noDisk : unknownJbod;
            EXPECT_EQ(result.exitCode, 2) << said;
            EXPECT_TRUE(contains(said, t.use == Use::Mounted ? mounted : unknown)) << said;
            EXPECT_EQ(snapshot->jbods(), std::set<uint16_t>{6}) << said;
            EXPECT_EQ(Sim::Machines::changesTaken(machine), changesBefore) << said;
        }
    }
}

// A firmware-API logical drive spun down (its adapter reporting it powered
// off) is not read for its partitions, but its use is judged all the same:
// against the same kernel states, DELETE of it is refused as mounted or of
// mounts unknown, and the adapter takes no change.
TEST_F(ChangeCommandsEndToEnd, APoweredOffFirmwareLogicalDriveIsStillJudgedByItsUse)
{
    constexpr uint32_t PoweredOff = 3;
    for (const KernelState& t : kernelStates()) {
        SCOPED_TRACE(t.name);
        buildDescribedThroughSnapshot();
        snapshot->setPowerState(0, PoweredOff);
        const RunResult listed = run({"GETCONFIG", "2", "LD"});
        ASSERT_TRUE(contains(listed.out, "   Power State                              : Powered Off\n")) << listed.out;
        Sim::Kernel& k = sim->kernel();
        const Disks disks = {partitionedDisk(k, "sda"), frameworkDisk(k)};
        k.removePath("/proc/self/mounts");
        t.setUp(k, disks);
        const uint64_t changesBefore = Sim::Machines::changesTaken(machine);
        const RunResult result = run({"DELETE", "2", "LOGICALDRIVE", "0", "noprompt"});
        const std::string said = result.out + result.err;
        if (t.use == Use::Other) {
            EXPECT_FALSE(contains(said, "cannot be deleted")) << said;
            continue;
        }
        EXPECT_EQ(result.exitCode, 2) << said;
        EXPECT_TRUE(contains(said, t.use == Use::Mounted
                                       ? std::string("Logical device 0 is mounted on ") + t.where +
                                             " and cannot be deleted.\n"
                                       : std::string("Logical device 0 cannot be deleted: its mounts cannot be "
                                                     "known (no mount table can be read).\n")))
            << said;
        EXPECT_EQ(Sim::Machines::changesTaken(machine), changesBefore) << said;
    }
}

TEST_F(ChangeCommandsEndToEnd, FrameworkControllerDeletesALogicalDrive)
{
    machine.frameworkControllers[0]->clearRequests();
    RunResult deleted = run({"DELETE", "1", "LOGICALDRIVE", "2", "noprompt"});
    EXPECT_EQ(deleted.exitCode, 0) << deleted.out << deleted.err;
    EXPECT_TRUE(contains(deleted.out, "Deleting: logical device 2 (\"Logical Drive 3\")\n")) << deleted.out;
    // The controller was sent the drive's configuration with no drives
    // assigned: Set Logical Drive Configuration for logical drive 2.
    unsigned writes = 0;
    for (const Sim::BmicController::Request& request : machine.frameworkControllers[0]->requests()) {
        if (request.opcode != 0x51 || request.direction != Sim::BmicController::Direction::Out)
            continue;
        ++writes;
        EXPECT_EQ(request.driveIndex, 2u);
        ASSERT_GE(request.dataOut.size(), 12u);
        EXPECT_EQ(request.dataOut[10] | request.dataOut[11] << 8, 0);
    }
    EXPECT_EQ(writes, 1u);
}

TEST_F(ChangeCommandsEndToEnd, FirmwareAdapterReceivesTheNewDrivesDescription)
{
    auto creation = Sim::AacCreationModel::install(*machine.adapters[0]);
    // The firmware clears the start of the new drive when asked.
    machine.adapters[0]->setContainerHandler(Sim::AacVmContainerConfig, 59, [](const Sim::AacContainerRequest& request) {
        Sim::AacContainerAnswer cleared;
        cleared.ctStatus = request.parameters[1] == 0xFFFFFFFFu ? 159 : 153;
        return cleared;
    });
    RunResult created = run({"CREATE", "2", "LOGICALDRIVE", "NAME", "Fresh", "10000", "1", "0", "3", "0", "4", "noprompt"});
    EXPECT_TRUE(contains(created.out, "Creating logical device: Fresh\n")) << created.out;
    ASSERT_EQ(creation->created.size(), 1u) << created.out;
    // Each member's segment: 10000 MB, starting where the RAID 1 on drives
    // 3 and 4 ends: 400 GiB and the 10 MB the firmware keeps of the drive,
    // after the reserved 128 blocks.
    const std::vector<unsigned char>& data = creation->created.front().data;
    auto count32 = [&](uint32_t value) {
        unsigned found = 0;
        for (size_t at = 0; at + 4 <= data.size(); at += 4)
            found += Sim::le32At(data.data(), at) == value ? 1 : 0;
        return found;
    };
    EXPECT_EQ(count32(10000u * 2048u), 1u);
    EXPECT_EQ(count32((400u * 1024u + 10u) * 2048u + 128u), 2u);
}

TEST_F(ChangeCommandsEndToEnd, FirmwareAdapterTakesAnImage)
{
    Sim::AacFlashImageRecipe recipe;
    recipe.images.push_back({1, std::vector<unsigned char>(4096, 0x5A)});
    const std::vector<unsigned char> image = Sim::AacFlashImage(recipe);
    Sim::AacFlashMemory flash(*machine.adapters[0], recipe.identity1, recipe.identity2);
    const std::string folder = sim->kernel().root() + "/images";
    ::mkdir(folder.c_str(), 0775);
    {
        std::ofstream out(folder + "/FW01.ufi", std::ios::binary);
        out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    }
    // A build below the controller's is refused without force.
    RunResult downlevel = run({"ROMUPDATE", "2", folder + "/fw", "newversion", "1", "noprompt"});
    EXPECT_EQ(downlevel.exitCode, 2) << downlevel.out;
    EXPECT_TRUE(contains(downlevel.out, "Cannot flash controller 2 with downlevel firmware.  Use 'force' to override.\n"))
        << downlevel.out;
    EXPECT_TRUE(flash.written().empty());

    // The base name is completed and found in upper case.
    RunResult forced = run({"ROMUPDATE", "2", folder + "/fw", "newversion", "1", "force", "noprompt"});
    EXPECT_EQ(forced.exitCode, 0) << forced.out << forced.err;
    EXPECT_TRUE(contains(forced.out, "Updating controller 2 firmware...Succeeded\n")) << forced.out;
    ASSERT_EQ(flash.written().size(), 1u);
    EXPECT_TRUE(contains(sim->kernel().readFile("/var/log/QelmEvt.log"),
                         "Update: BIOS, Old version: ")) << sim->kernel().readFile("/var/log/QelmEvt.log");
}

TEST_F(ChangeCommandsEndToEnd, ResetRefusesTheFrameworkFamily)
{
    RunResult second = run({"RESET", "1"});
    EXPECT_EQ(second.exitCode, 2);
    EXPECT_TRUE(contains(second.out, "The requested feature is not supported on this controller.\n"));
}

TEST_F(ChangeCommandsEndToEnd, FrameworkControllerTakesOnlyABinImage)
{
    const std::string folder = sim->kernel().root() + "/images";
    ::mkdir(folder.c_str(), 0775);
    std::ofstream(folder + "/ctrl.bin", std::ios::binary) << std::string(65536, 'x');
    std::ofstream(folder + "/ctrl.img", std::ios::binary) << std::string(65536, 'x');
    RunResult wrong = run({"ROMUPDATE", "1", folder + "/ctrl.img", "noprompt"});
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_TRUE(contains(wrong.out, ".bin extension not found in the input provided."));
    EXPECT_TRUE(contains(run({"ROMUPDATE", "1", folder + "/none.bin", "noprompt"}).out,
                         folder + "/none.bin does not exist.\n"));
    // The simulated controller collects and flashes the image: the update
    // succeeds, with its own lines and event-log entry.
    RunResult bin = run({"ROMUPDATE", "1", folder + "/ctrl.bin", "noprompt"});
    EXPECT_EQ(bin.exitCode, 0) << bin.out;
    EXPECT_TRUE(contains(bin.out, "Updating controller 1 firmware...Succeeded\n")) << bin.out;
    const std::string log = sim->kernel().readFile("/var/log/QelmEvt.log");
    EXPECT_TRUE(contains(log, "Update: BIOS, Old version: ")) << log;
    EXPECT_TRUE(contains(log, "Status: success")) << log;
}
