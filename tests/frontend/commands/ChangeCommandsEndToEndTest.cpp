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
#include "simulator/aac/services/AacFlashImage.h"
#include "simulator/aac/services/AacFlashMemory.h"
#include "simulator/kernel/SimBytes.h"
#include "simulator/kernel/FakeSysfs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

using namespace FrontendTest;

namespace {

class ChangeCommandsEndToEnd : public RebuiltMachineRun {
protected:
    void SetUp() override { build(); }
};

} // namespace

TEST_F(ChangeCommandsEndToEnd, FirmwareAdapterKeepsAMountedLogicalDrive)
{
    sim->kernel().addFile("/etc/mtab", "/dev/sda /data ext4 rw 0 0\n");
    RunResult refused = run({"DELETE", "2", "LOGICALDRIVE", "0", "noprompt"});
    EXPECT_EQ(refused.exitCode, 2) << refused.out << refused.err;
    EXPECT_TRUE(contains(refused.err, "Logical device 0 is mounted on /data and cannot be deleted.\n")) << refused.err;
    EXPECT_TRUE(contains(run({"GETCONFIG", "2", "LD"}).out, "Logical Device Number 0\n"));
}

// Where no mount table can be read (no /etc/mtab, and /proc unmounted so
// that the kernel's list of the process's mounts is gone too) a drive's
// mounts cannot be known: every change that checks them is refused with
// that reason and the mount refusal's exit code, and nothing is changed;
// with a table to read, a mounted drive is refused as mounted. A listing
// goes on all the same.
TEST_F(ChangeCommandsEndToEnd, FirmwareAdapterKeepsADriveWhoseMountsCannotBeKnown)
{
    struct Change {
        std::vector<std::string> words;
        const char* unknown;  // the refusal without a mount table
        const char* mounted;  // the refusal with /dev/sda on /data
    } const changes[] = {
        {{"DELETE", "2", "LOGICALDRIVE", "0", "noprompt"},
         "Logical device 0 cannot be deleted: its mounts cannot be known (no mount table can be read).\n",
         "Logical device 0 is mounted on /data and cannot be deleted.\n"},
        {{"CREATE", "2", "LOGICALDRIVE", "RVOLUME", "0", "1", "noprompt"},
         "Logical device #0 cannot be altered: its mounts cannot be known (no mount table can be read).\n",
         "Logical device #0 is mounted on /data and cannot be altered.\n"},
        {{"TASK", "START", "2", "LOGICALDRIVE", "0", "CLEAR", "noprompt"},
         "The selected logical device cannot be altered: its mounts cannot be known (no mount table can be read).\n",
         "The selected logical device is mounted on /data and cannot be altered.\n"},
    };
    struct Table {
        const char* name;
        bool mtab;       // /etc/mtab lists /dev/sda on /data
        bool procListed; // /proc/self/mounts does
        bool proc;
    } const tables[] = {
        {"no table", false, false, false},
        {"/etc/mtab without /proc", true, false, false},
        {"/proc/self/mounts without /etc/mtab", false, true, true},
    };
    for (const Table& t : tables) {
        for (const Change& c : changes) {
            SCOPED_TRACE(std::string(t.name) + ": " + c.words[0]);
            build();
            if (t.mtab)
                sim->kernel().addFile("/etc/mtab", "/dev/sda /data ext4 rw 0 0\n");
            if (t.procListed)
                sim->kernel().addFile("/proc/self/mounts", "/dev/sda /data ext4 rw 0 0\n");
            if (!t.proc)
                sim->kernel().unmountProc();
            const RunResult before = run({"GETCONFIG", "2", "LD"});
            ASSERT_EQ(before.exitCode, 0) << before.out << before.err;
            ASSERT_TRUE(contains(before.out, "Logical Device Number 0\n")) << before.out;
            const RunResult refused = run(c.words);
            EXPECT_EQ(refused.exitCode, 2) << refused.out << refused.err;
            const char* expected = t.mtab || t.procListed ? c.mounted : c.unknown;
            EXPECT_TRUE(contains(refused.out + refused.err, expected)) << refused.out << refused.err;
            EXPECT_EQ(run({"GETCONFIG", "2", "LD"}).out, before.out);
        }
    }
}

// On the framework family the host's volume of logical drive 0 is one its
// node will not open (a unit set offline), so that the mount table alone
// tells its use. Where no table can be read (no /etc/mtab, and /proc without
// the process's list of mounts) deleting the drive, its array or the whole
// configuration is refused saying the drive's mounts cannot be known, with
// the exit code of the refusal of a mounted drive, and nothing is sent;
// with a table that lists it the refusal is the mounted one, and with one
// that does not the drive is deleted.
TEST_F(ChangeCommandsEndToEnd, FrameworkControllerKeepsADriveWhoseMountsCannotBeKnown)
{
    const char* const unknown = "A logical device's mounts cannot be known (no mount table can be read).\n";
    struct Change {
        std::vector<std::string> words;
        const char* mounted; // the refusal of a mounted drive
    } const changes[] = {
        {{"DELETE", "1", "LOGICALDRIVE", "0", "noprompt"}, "In use by os.\n"},
        {{"DELETE", "1", "ARRAY", "0", "noprompt"}, "Not all logical drives deleteable.\n"},
        {{"SETCONFIG", "1", "DEFAULT", "noprompt"}, "Has mounted volumes\n"},
    };
    enum class Use { Unknown, Mounted, Unmounted };
    struct Table {
        const char* name;
        const char* mtab; // nullptr: no /etc/mtab, nor the process's list of mounts
        Use use;
    } const tables[] = {
        {"no table", nullptr, Use::Unknown},
        {"mounted", "/dev/cciss/c0d1p1 /data ext4 rw 0 0\n", Use::Mounted},
        {"not mounted", "/dev/sda1 / ext4 rw 0 0\n", Use::Unmounted},
    };
    for (const Change& c : changes) {
        const std::vector<std::string>& words = c.words;
        int mountedExit = -1;
        int unknownExit = -1;
        for (const Table& t : tables) {
            SCOPED_TRACE(std::string(t.name) + ": " + words[0] + " " + words[2]);
            build();
            Sim::Kernel& k = sim->kernel();
            Sim::BlockDevice block;
            block.name = "cciss!c0d1";
            block.size = "2000000";
            block.uniqueId = "600C0DE0514000000000000000000000";
            const std::string folder =
                Sim::addBlockDevice(k, "/sys/devices/pci0000:10/0000:10:00.0/cciss0/c0d1", block);
            Sim::addPartition(k, folder, "cciss!c0d1p1", "2048", "1000000");
            if (t.mtab != nullptr)
                k.addFile("/etc/mtab", t.mtab);
            else
                k.removePath("/proc/self/mounts");
            machine.frameworkControllers[0]->clearRequests();
            const RunResult result = run(words);
            unsigned writes = 0;
            for (const Sim::BmicController::Request& request : machine.frameworkControllers[0]->requests())
                writes += request.direction == Sim::BmicController::Direction::Out ? 1 : 0;
            switch (t.use) {
            case Use::Unmounted:
                EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
                EXPECT_TRUE(contains(result.out, "Command completed successfully.\n")) << result.out;
                EXPECT_GT(writes, 0u);
                break;
            case Use::Mounted:
                mountedExit = result.exitCode;
                EXPECT_NE(result.exitCode, 0) << result.out << result.err;
                EXPECT_TRUE(contains(result.out, c.mounted)) << result.out;
                EXPECT_EQ(writes, 0u);
                break;
            case Use::Unknown:
                unknownExit = result.exitCode;
                EXPECT_NE(result.exitCode, 0) << result.out << result.err;
                EXPECT_TRUE(contains(result.out, unknown)) << result.out;
                EXPECT_FALSE(contains(result.out, c.mounted)) << result.out;
                EXPECT_EQ(writes, 0u);
                // A listing goes on all the same, the drive still there.
                EXPECT_TRUE(contains(run({"GETCONFIG", "1", "LD"}).out, "Logical Device Number 0\n"));
                break;
            }
        }
        // The same exit code as the refusal of a mounted drive.
        EXPECT_EQ(unknownExit, mountedExit);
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
