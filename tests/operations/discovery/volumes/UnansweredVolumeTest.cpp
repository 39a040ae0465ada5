// The volume of a disk that did not answer in a pass stays the volume the
// last pass that read it found: its key, its object and its values; when
// the disk answers again it is the same volume still. An NVMe namespace is
// asked nothing itself: whether its controller answered tells.
#include "schema/volumes/StorageVolume.h"
#include "simulator/drives/NvmeDevice.h"
#include "simulator/machines/built/BuiltMachine.h"
#include "simulator/machines/devices/NvmeDriveInstall.h"
#include "tests/transport/LogCapture.h"
#include "tests/operations/discovery/drives/AdapterDiskMachine.h"
#include "tests/support/rigs/DiscoveryMachine.h"
#include "simulator/kernel/FakeSysfs.h"
#include "simulator/scsi/SgDevice.h"
#include "simulator/drives/SimDisk.h"
#include "simulator/kernel/SimKernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* const VolumeType = "ATTR_VALUE_TYPE_STORAGE_VOLUME";

// A disk that, while `hung`, lets every command run out its time-out.
class HangingDisk : public Sim::SimDisk {
public:
    // Switched between passes by the test. It starts off, so that the first pass can read the
    // disk.
    bool hung = false;

protected:
    Sim::ScsiAnswer answer(const Sim::ScsiExchange& exchange) override
    {
        if (!hung)
            return Sim::SimDisk::answer(exchange);
        Sim::ScsiAnswer late;
        // About 49.7 days, meant to outlast any time-out a command is given. The delay is only
        // stated in the answer; nothing sleeps here.
        late.takesMilliseconds = UINT32_MAX;
        return late;
    }
};

TEST(UnansweredVolume, KeepsTheKeyObjectAndValuesOfTheLastPassThatReadIt)
{
    DiscoveryTest::DiscoveryMachine machine;
    Sim::Kernel& k = machine.sim.kernel();
    DiscoveryTest::withoutMounts(k);
    const std::string ahci = DiscoveryTest::addAhciFunction(k);
    // The test and the device node share this one disk, so setting `hung` later takes effect
    // without planting the node again.
    auto disk = std::make_shared<HangingDisk>();
    disk->inquiry.assign(96, 0);
    disk->vpdPages[0x00] = {0, 0, 0, 2, 0x00, 0x80};
    // The serial page holds the characters 16000, and no identification page is planted, so the
    // volume's key is expected to rest on the serial number: "VSN_16000".
    disk->vpdPages[0x80] = {0, 0x80, 0, 5, '1', '6', '0', '0', '0'};
    // Agrees with the size of 64 given to the kernel's block device below, so the disk and the
    // kernel tell the same story.
    disk->blockCount = 64;
    const std::string host = Sim::addScsiHost(k, ahci + "/ata1", "host0", "ahci");
    Sim::addBlockDevice(k, Sim::addScsiDevice(k, host, "0:0:0:0", "0"), {"sda", "64", "0", "ATA", "DISK", ""});
    k.addNode("/dev/sda", std::make_shared<Sim::SgDevice>(disk));

    struct Seen {
        std::string key;
        // Kept only for comparing addresses and not dereferenced, as a later pass might have
        // dropped the device.
        const Core::Device* object = nullptr;
        std::string blockSize;
    };
    // Each call runs another pass on the same machine, so what earlier passes found is still there
    // to be kept. With no volume it returns an empty record, and the comparisons below fail
    // instead of reading a missing element.
    auto volume = [&]() {
        machine.reenumerate();
        const auto volumes = machine.all(VolumeType);
        EXPECT_EQ(1u, volumes.size());
        Seen seen;
        if (!volumes.empty()) {
            seen.key = volumes.front()->toString();
            seen.object = volumes.front().get();
            seen.blockSize = volumes.front()->getValueFor("ATTR_NAME_BLOCK_SIZE");
        }
        return seen;
    };
    const Seen read = volume();
    // Shows that the first pass really read the disk. Without these two assertions, empty records
    // from every pass would compare equal and the test would prove nothing.
    ASSERT_NE(std::string::npos, read.key.find("SV:VSN_16000")) << read.key;
    ASSERT_EQ("512", read.blockSize);
    // Two silent passes in a row check that the values also survive a pass whose predecessor read
    // nothing; the last round checks that a renewed answer does not create a new volume.
    for (const bool hung : {true, true, false}) {
        SCOPED_TRACE(hung ? "the disk does not answer" : "the disk answers again");
        disk->hung = hung;
        const Seen again = volume();
        EXPECT_EQ(read.key, again.key);
        EXPECT_EQ(read.object, again.object);
        EXPECT_EQ(read.blockSize, again.blockSize);
    }
}

// One NVMe controller of one namespace, which stops answering its admin
// commands when `silence` is called: every command runs out its time-out.
struct NvmeMachine {
    NvmeMachine()
    {
        Sim::Kernel& k = machine.sim.kernel();
        DiscoveryTest::withoutMounts(k);
        Sim::Machines::DriveSpec spec;
        spec.interface = Sim::Machines::DriveInterface::Nvme;
        spec.vendor = "VELDRAN";
        spec.product = "NVMe Disk";
        spec.serial = "NVME0007";
        spec.firmware = "1.0";
        spec.blocks = 262144;
        Sim::Machines::BuiltMachine built;
        Sim::Machines::addNvmeDrive(spec, 0, k, built);
        // `built` goes away with the constructor, so the shared pointer is kept for silence() to
        // reach the controller later.
        controller = built.nvmeDrives.front();
        // Uses the serial number given in `spec`, so the driver's view and the controller's own
        // answers agree until a test changes one of them.
        kernelHolds("NVME0007", "eui.0025380000000007");
    }

    // What the driver shows of the controller and its namespace.
    void kernelHolds(const std::string& serial, const std::string& wwid)
    {
        // Changes only the files the driver shows; the simulated controller keeps the serial
        // number it was built with.
        Sim::Kernel& k = machine.sim.kernel();
        k.addFile(ControllerFolder + "/serial", serial + "\n");
        k.addFile(ControllerFolder + "/nvme0n1/wwid", wwid + "\n");
    }

    void silence()
    {
        // The handlers ignore the command's contents, so every command with one of these opcodes
        // gets the late answer. Nothing here restores the old handlers: a rig that needs a good
        // pass must call look() before this.
        for (uint8_t opcode : {0x02, 0x06})
            controller->on(opcode, [](const nvme_admin_cmd&) {
                Sim::NvmeDevice::Answer late;
                late.takesMilliseconds = UINT32_MAX;
                return late;
            });
    }

    struct Seen {
        // Addresses in discovery order: two records are equal only if both passes show the same
        // objects, not merely as many of them.
        std::vector<const Core::Device*> drives, volumes;
        std::string key;
        long named = 0;
    };

    Seen look()
    {
        // Capture starts just before the pass, so the count below covers this pass and not earlier
        // ones.
        TransportTest::LogCapture log;
        machine.reenumerate();
        Seen seen;
        for (const auto& drive : machine.all("ATTR_VALUE_TYPE_NON_BRISNEL_PHYSICAL_DRIVE"))
            seen.drives.push_back(drive.get());
        for (const auto& volume : machine.all(VolumeType)) {
            seen.volumes.push_back(volume.get());
            seen.key = volume->toString();
        }
        const std::vector<std::string> lines = log.lines();
        // Compares whole lines, so any change to the wording of the message, or any text added
        // around it, makes the count 0.
        seen.named = std::count(lines.begin(), lines.end(),
                                "Device /dev/nvme0 did not answer: this discovery "
                                "sends it nothing more");
        return seen;
    }

    // Must be the folder in which addNvmeDrive places the drive, since kernelHolds() writes its
    // files there by path.
    static inline const std::string ControllerFolder = "/sys/devices/pci0000:30/0000:30:00.0/nvme/nvme0";
    DiscoveryTest::DiscoveryMachine machine;
    std::shared_ptr<Sim::NvmeDevice> controller;
};

TEST(UnansweredVolume, ANamespaceIsJudgedByWhetherItsControllerAnswered)
{
    {
        SCOPED_TRACE("a new process meets the silent controller");
        NvmeMachine rig;
        // Silenced before the first look, so there is no earlier pass whose drive or volume could
        // be kept, and both lists must stay empty.
        rig.silence();
        const NvmeMachine::Seen seen = rig.look();
        EXPECT_TRUE(seen.drives.empty());
        EXPECT_TRUE(seen.volumes.empty()) << seen.key;
        EXPECT_EQ(1, seen.named);
    }
    {
        SCOPED_TRACE("the controller stops answering after a pass that read it");
        NvmeMachine rig;
        const NvmeMachine::Seen read = rig.look();
        // The counts matter for the comparisons below: two empty lists would be equal as well.
        ASSERT_EQ(1u, read.drives.size());
        ASSERT_EQ(1u, read.volumes.size());
        rig.silence();
        const NvmeMachine::Seen silent = rig.look();
        EXPECT_EQ(read.drives, silent.drives);
        EXPECT_EQ(read.volumes, silent.volumes);
        EXPECT_EQ(read.key, silent.key);
        // The drive and the volume both depend on this controller, yet its silence is reported
        // once per pass.
        EXPECT_EQ(1, silent.named);
    }
    // Another controller in its place, or another namespace behind it, as
    // the driver names them: neither the drive nor the volume of the first.
    const std::pair<const char*, std::pair<const char*, const char*>> replacements[] = {
        {"another controller", {"NVME0009", "eui.0025380000000007"}},
        {"another namespace", {"NVME0007", "eui.0025380000000009"}},
    };
    // Each row changes one of the two names set by the constructor: the first the serial number,
    // from NVME0007 to NVME0009, the second only the namespace's wwid. Either change alone must be
    // enough to drop what was found before.
    for (const auto& replacement : replacements) {
        SCOPED_TRACE(replacement.first);
        NvmeMachine rig;
        ASSERT_EQ(1u, rig.look().volumes.size());
        // The driver's files change and the controller falls silent before the next pass, so the
        // files are all that can reveal the replacement.
        rig.kernelHolds(replacement.second.first, replacement.second.second);
        rig.silence();
        const NvmeMachine::Seen replaced = rig.look();
        // Holds for the second row too: a changed namespace takes the drive away along with the
        // volume, although the controller's serial number is the same.
        EXPECT_TRUE(replaced.drives.empty());
        EXPECT_TRUE(replaced.volumes.empty()) << replaced.key;
    }
}

} // namespace
