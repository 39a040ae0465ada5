// The smaller configuration commands through the entry and the back end on
// the simulated "mixed" machine, where each serves: the spare type of the
// array controller's arrays, the boot device of the firmware-API adapter in
// HBA mode (the world-wide name in the property record the adapter was
// sent, all bits set to clear it, nothing sent when declined), the swap of
// the firmware-API adapter's logical drives, its reset to defaults with
// every drive made ready, the checks the commands make against the
// machine's own drives, logical drives and arrays before anything is sent,
// the boot controller refused by each family's controller, and the rescan
// of the firmware-API adapters, each paused and released.
#include "tests/frontend/MixedMachineRun.h"
#include "tests/frontend/PseudoTerminal.h"
#include "tests/frontend/TextChecks.h"
#include "simulator/aac/AacAdapter.h"
#include "simulator/aac/AacFib.h"
#include "simulator/aac/services/AacPauseService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace FrontendTest;

namespace {

constexpr uint32_t SetDynamicProperties = 26;
constexpr size_t BootDeviceAt = 124;

class SmallConfigMachines : public MixedMachineRun {
protected:
    // The boot devices of the property records controller `number`
    // (a firmware-API adapter, 2 or 3) was sent, in order.
    std::vector<std::vector<unsigned char>> bootDevicesSent(unsigned number) const
    {
        std::vector<std::vector<unsigned char>> found;
        for (const auto& fib : machine.adapters.at(number - 2)->fibs(Sim::Aac::ContainerCommand)) {
            if (fib.payloadWord(0) != SetDynamicProperties || fib.bytes.size() < 32 + BootDeviceAt + 8)
                continue;
            const auto at = fib.bytes.begin() + 32 + BootDeviceAt;
            found.emplace_back(at, at + 8);
        }
        return found;
    }
};

struct Refusal {
    std::vector<std::string> words;
    int exitCode;
    const char* printed;
};

} // namespace

TEST_F(SmallConfigMachines, ChecksAgainstTheMachinesObjectsAndTheControllersRefusals)
{
    const Refusal refusals[] = {
        // Array 0 of the array controller has its dedicated spare, array 1
        // none.
        {{"SETARRAYPARAM", "1", "0", "SPARETYPE", "1"}, 2, "The spare type for array 0 is already set to Dedicated mode\n"},
        {{"SETARRAYPARAM", "1", "1", "SPARETYPE", "2"}, 2,
         "Operation is not supported as no hotspares present for this array. \n"},
        {{"SETARRAYPARAM", "1", "5", "CONSOLIDATESPACE"}, 2, "The array ID specified does not exist.\n"},
        {{"SETARRAYPARAM", "2", "0", "CONSOLIDATESPACE"}, 2, "Command not supported for this controller\n"},
        // Logical drive 1 of the array controller is being rebuilt; its
        // drives sit behind no HBA or mixed connector.
        {{"SETBOOT", "1", "LOGICALDRIVE", "1", "TYPE", "primary"}, 2, "The logical device must be in the optimal state.\n"},
        {{"SETBOOT", "1", "DEVICE", "0", "7", "TYPE", "primary"}, 2,
         "This operation is supported as the device 7 is not connected to HBA or Mixed Mode(Ostquin) connector. \n"},
        {{"SETBOOT", "2", "DEVICE", "0", "0", "TYPE", "primary"}, 2,
         "The requested feature is not supported on this controller.\n"},
        // The adapter's drive 5 is its hot spare, drive 0 a member.
        {{"BOOTDEVICE", "2", "DEVICE", "0", "5"}, 2, "The device specified is not available as a bootable hard drive.\n"},
        {{"BOOTDEVICE", "2", "DEVICE", "0", "0"}, 2, "The device specified is not available as a bootable hard drive.\n"},
        {{"BOOTDEVICE", "2", "LOGICALDRIVE", "4"}, 2, "Logical device 4 does not exist.\n"},
        {{"BOOTDEVICE", "3", "DISPLAYBOOTDEVICE"}, 0, "No Boot Device Configured \n"},
        // The drives of the adapter in HBA mode are passed through.
        {{"IDENTIFY", "3", "DEVICE", "0", "1", "START"}, 2,
         "This command is not supported on device connected to a connector in HBA mode.\n"},
        // Neither adapter reports HBA-mode support; the array controller
        // is of the other family.
        {{"UNINIT", "2", "ALL"}, 2, "The requested feature is not supported on this controller.\n"},
        {{"UNINIT", "1", "0", "7"}, 2, "The requested feature is not supported on this controller.\n"},
        {{"SETNAME", "3", "LOGICALDRIVE", "0", "Boot"}, 2, "Logical device does not exist.\n"},
        {{"RESCAN", "1", "status"}, 0, "Rescan is not in progress.\n"},
        // The boot controller is the array controller's framework write,
        // which it offers only offline; the adapter has none.
        {{"SETBOOT", "1", "ENABLE"}, 1, "Not offline.\n"},
        {{"SETBOOT", "2", "ENABLE"}, 1, "The requested action is not supported"},
    };
    for (const Refusal& r : refusals) {
        std::vector<std::string> words = r.words;
        words.push_back("noprompt");
        RunResult result = run(words);
        SCOPED_TRACE(r.words[0] + " " + r.words[1] + " " + r.words[2]);
        EXPECT_EQ(result.exitCode, r.exitCode) << result.out << result.err;
        EXPECT_TRUE(contains(result.out + result.err, r.printed)) << result.out << result.err;
    }
    EXPECT_TRUE(bootDevicesSent(2).empty());
    EXPECT_TRUE(bootDevicesSent(3).empty());
}

TEST_F(SmallConfigMachines, TheBootDeviceOfTheHbaAdapterIsSetByItsNameAndCleared)
{
    {
        // Declined: nothing is sent.
        PseudoTerminal terminal;
        ASSERT_TRUE(terminal.ready());
        ASSERT_TRUE(terminal.type("n\n"));
        RunResult declined = run({"BOOTDEVICE", "3", "DEVICE", "0", "2"});
        EXPECT_EQ(declined.exitCode, 2) << declined.out << declined.err;
        EXPECT_TRUE(contains(terminal.shown(), "Are you sure you want to continue?"));
        EXPECT_TRUE(bootDevicesSent(3).empty());
    }
    RunResult set = run({"BOOTDEVICE", "3", "DEVICE", "0", "2", "noprompt"});
    EXPECT_EQ(set.exitCode, 0) << set.out << set.err;
    RunResult cleared = run({"BOOTDEVICE", "3", "DEVICE", "CLEAR", "noprompt"});
    EXPECT_EQ(cleared.exitCode, 0) << cleared.out << cleared.err;

    // The adapter knows drive 0,2 by its fingerprint, the low word of its
    // world-wide name (00020002); the record carries the name as the
    // drive's two halves give it, most significant byte first.
    const std::vector<std::vector<unsigned char>> sent = bootDevicesSent(3);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], (std::vector<unsigned char>{0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x02}));
    EXPECT_EQ(sent[1], std::vector<unsigned char>(8, 0xFF));
}

TEST_F(SmallConfigMachines, TheSwapOfTheAdaptersLogicalDrives)
{
    // Logical drive 1 takes number 0, and 0 takes 1.
    const std::string before = run({"GETCONFIG", "2", "LD"}).out;
    RunResult swapped = run({"BOOTDEVICE", "2", "LOGICALDRIVE", "1", "noprompt"});
    EXPECT_EQ(swapped.exitCode, 0) << swapped.out << swapped.err;
    EXPECT_TRUE(contains(swapped.out, "The logical device has been swapped.\n"
                                      "You should verify the logical drive ordering using GETCONFIG.\n"))
        << swapped.out;
    const std::string after = run({"GETCONFIG", "2", "LD"}).out;
    const std::string first = "Logical Device Number 0\n   Logical Device Name                      : ";
    const std::string second = "Logical Device Number 1\n   Logical Device Name                      : ";
    EXPECT_TRUE(contains(before, first + "Logical Drive 1\n")) << before;
    EXPECT_TRUE(contains(after, first + "Logical Drive 2\n")) << after;
    EXPECT_TRUE(contains(after, second + "Logical Drive 1\n")) << after;
}

TEST_F(SmallConfigMachines, TheAdaptersResetToDefaultsLeavesEveryDriveReady)
{
    RunResult reset = run({"SETCONFIG", "2", "DEFAULT", "noprompt"});
    EXPECT_EQ(reset.exitCode, 0) << reset.out << reset.err;
    // The five members and the hot spare.
    const std::string drives = run({"GETCONFIG", "2", "PD"}).out;
    const std::string ready = "         State                              : Ready\n";
    size_t count = 0;
    for (size_t at = drives.find(ready); at != std::string::npos; at = drives.find(ready, at + 1))
        ++count;
    EXPECT_EQ(count, 6u) << drives;
    EXPECT_FALSE(contains(drives, "Online")) << drives;
    EXPECT_FALSE(contains(drives, "Hot-Spare")) << drives;
}

TEST_F(SmallConfigMachines, TheRescanOfTheAdaptersPausesAndReleasesEach)
{
    Sim::AacPauseService adapter(*machine.adapters.at(0));
    Sim::AacPauseService hba(*machine.adapters.at(1));
    const char* started = " Rescan started in the background and can take upto 10 mins to complete.\n";
    RunResult one = run({"RESCAN", "2"});
    EXPECT_EQ(one.exitCode, 0) << one.out << one.err;
    EXPECT_TRUE(contains(one.out, started)) << one.out;
    // A pause ahead of the resume, then the release.
    ASSERT_EQ(adapter.requests().size(), 2u);
    EXPECT_EQ(adapter.requests()[0].subcommand, Sim::AacPauseService::PauseIo);
    EXPECT_EQ(adapter.requests()[0].parameters[1], 1u);
    EXPECT_EQ(adapter.requests()[1].subcommand, Sim::AacPauseService::ReleaseIo);
    EXPECT_TRUE(hba.requests().empty());

    RunResult all = run({"RESCAN", "all"});
    EXPECT_EQ(all.out.find(started), all.out.rfind(started)) << "announced once\n" << all.out;
    EXPECT_EQ(adapter.requests().size(), 4u);
    EXPECT_EQ(hba.requests().size(), 2u);
}
