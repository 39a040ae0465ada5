// SETSTATE, MODIFY's array and logical-drive moves and RESET through the
// entry, the back end's library object and the simulated machines. On
// "mixed" the framework family's array controller is controller 1 and the
// firmware-API adapter controller 2; on "failing" the firmware-API adapter,
// with its RAID 1 (logical drive 1) failed with both its drives, is
// controller 3. A machine lives until the test builds the next, so that
// one command sees what the one before it changed.
#include "tests/frontend/RebuiltMachineRun.h"
#include "tests/frontend/TextChecks.h"
#include "simulator/aac/AacAdapter.h"
#include "simulator/aac/logical/AacDeadPartitions.h"
#include "simulator/aac/logical/AacSnapshotConfiguration.h"
#include "simulator/aac/logical/AacSsdCachePool.h"
#include "simulator/kernel/SimBytes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace FrontendTest;

namespace {

constexpr uint32_t TargetDeviceControl = 80;
constexpr uint32_t DeviceActionEnable = 5;
constexpr uint32_t DeviceActionDown = 6;
constexpr uint32_t ForceOnlineRequest = 224;
constexpr uint32_t ForcedOnline = 287;

// The text of `listing` from the line that starts with `from` up to the
// next line that starts with `to` (or the end).
std::string section(const std::string& listing, const std::string& from, const std::string& to)
{
    const std::size_t start = listing.find(from);
    if (start == std::string::npos)
        return std::string();
    const std::size_t end = listing.find(to, start + from.size());
    return listing.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Drive `number` of the framework family's controller made a SAS drive of
// the kind of drive 0 (its own serial number and name kept).
void makeSas(Sim::Machines::MachineSpec& spec, unsigned number)
{
    std::vector<Sim::Machines::DriveSpec>& drives = spec.controllers[0].drives;
    Sim::Machines::DriveSpec sas = drives[0];
    sas.serial = drives[number].serial;
    sas.worldWideName = drives[number].worldWideName;
    sas.state = drives[number].state;
    drives[number] = sas;
}

class StateChangesEndToEnd : public RebuiltMachineRun {
protected:
    // The device requests of `adapter` that ask a drive to change state:
    // the action word of each.
    static std::vector<uint32_t> deviceActions(const Sim::AacAdapter& adapter)
    {
        std::vector<uint32_t> actions;
        for (const Sim::AacAdapter::DeviceControl& request : adapter.deviceControls())
            if (request.command == TargetDeviceControl && request.data.size() >= 4)
                actions.push_back(Sim::le32At(request.data.data(), 0));
        return actions;
    }

    // The firmware refuses every drive-state request (not supported).
    static void refuseDeviceActions(Sim::AacAdapter& adapter)
    {
        adapter.setDeviceControlHandler(TargetDeviceControl,
                                        [](const Sim::AacAdapter::DeviceControl&, Sim::Aac::Bytes) { return 10004u; });
    }

    std::unique_ptr<Sim::AacSnapshotConfiguration> snapshot;
};

} // namespace

// Drive 5 of the adapter is logical drive 0's dedicated spare. Given up, it
// becomes a global spare, then, given up again, logical drive 1's; each
// change is what the next listing shows, and a second request for what is
// already so is refused.
TEST_F(StateChangesEndToEnd, FirmwareAdapterSparesGlobalAndDedicated)
{
    build("mixed");
    RunResult givenUp = run({"SETSTATE", "2", "DEVICE", "0", "5", "RDY", "noprompt"});
    EXPECT_EQ(givenUp.exitCode, 0) << givenUp.out;
    EXPECT_TRUE(contains(run({"GETCONFIG", "2", "LD", "0"}).out, "Protected by Hot-Spare                   : No"));

    RunResult global = run({"SETSTATE", "2", "DEVICE", "0", "5", "HSP", "noprompt"});
    EXPECT_EQ(global.exitCode, 0) << global.out;
    EXPECT_TRUE(contains(global.out,
                         "This global hot spare will only protect logicals whose member block size is 512 Bytes.\n"))
        << global.out;
    const std::string drive5 = section(run({"GETCONFIG", "2", "PD"}).out, "Device #5", "Device #6");
    EXPECT_TRUE(contains(drive5, "State                              : Global Hot-Spare")) << drive5;
    RunResult again = run({"SETSTATE", "2", "DEVICE", "0", "5", "HSP", "LOGICALDRIVE", "1", "noprompt"});
    EXPECT_EQ(again.exitCode, 2) << again.out;
    EXPECT_TRUE(contains(again.out, "The device is already a Global Spare.\n")) << again.out;

    EXPECT_EQ(run({"SETSTATE", "2", "DEVICE", "0", "5", "RDY", "noprompt"}).exitCode, 0);
    RunResult dedicated = run({"SETSTATE", "2", "DEVICE", "0", "5", "HSP", "LOGICALDRIVE", "1", "noprompt"});
    EXPECT_EQ(dedicated.exitCode, 0) << dedicated.out;
    const std::string ld1 = run({"GETCONFIG", "2", "LD", "1"}).out;
    EXPECT_TRUE(contains(ld1, "Dedicated Hot-Spare                      : 0,5")) << ld1;
    EXPECT_TRUE(contains(run({"GETCONFIG", "2", "LD", "0"}).out, "Protected by Hot-Spare                   : No"));
    RunResult twice = run({"SETSTATE", "2", "DEVICE", "0", "5", "HSP", "LOGICALDRIVE", "1", "noprompt"});
    EXPECT_EQ(twice.exitCode, 2) << twice.out;
    EXPECT_TRUE(contains(twice.out, "The device is already a Dedicated Spare.\n")) << twice.out;
}

// DDD of an online member is the adapter's force-down request for the
// drive, which the adapter takes; RDY of a drive that is Online is refused
// before any request; an adapter that does not take the request fails the
// command.
TEST_F(StateChangesEndToEnd, FirmwareAdapterForcesADriveDown)
{
    build("mixed");
    Sim::AacAdapter& adapter = *machine.adapters[0];
    const std::size_t before = deviceActions(adapter).size();
    RunResult down = run({"SETSTATE", "2", "DEVICE", "0", "0", "DDD", "noprompt"});
    EXPECT_EQ(down.exitCode, 0) << down.out;
    EXPECT_TRUE(contains(down.out, "Command completed successfully.\n")) << down.out;
    const std::vector<uint32_t> actions = deviceActions(adapter);
    ASSERT_EQ(actions.size(), before + 1);
    EXPECT_EQ(actions.back(), DeviceActionDown);

    RunResult online = run({"SETSTATE", "2", "DEVICE", "0", "1", "RDY", "noprompt"});
    EXPECT_EQ(online.exitCode, 2) << online.out;
    EXPECT_TRUE(contains(online.out, "Cannot change device state from Online to Ready\n\n")) << online.out;
    EXPECT_EQ(deviceActions(adapter).size(), before + 1);

    refuseDeviceActions(adapter);
    RunResult refused = run({"SETSTATE", "2", "DEVICE", "0", "1", "DDD", "noprompt"});
    EXPECT_EQ(refused.exitCode, 1) << refused.out;
    EXPECT_TRUE(contains(refused.out, "The function specified is not supported for this controller.\n")) << refused.out;
}

// On "failing" drive 3 of the adapter has failed: RDY is the enable
// request, after the rescan notice. Its failed RAID 1 is forced online: the
// ordinary path reads the force-online flags (none reported here), the
// advanced one sends the request without the consistency check, and a
// refusal of the controller is the command's own failure.
TEST_F(StateChangesEndToEnd, FirmwareAdapterBringsBackAFailedDriveAndLogicalDrive)
{
    build("failing");
    Sim::AacAdapter& adapter = *machine.adapters[0];
    RunResult ready = run({"SETSTATE", "3", "DEVICE", "0", "3", "RDY", "noprompt"});
    EXPECT_EQ(ready.exitCode, 0) << ready.out;
    EXPECT_TRUE(contains(ready.out, "The requested command will start Rescan operation in the background and can take "
                                    "upto 10 mins to complete.\n"))
        << ready.out;
    ASSERT_FALSE(deviceActions(adapter).empty());
    EXPECT_EQ(deviceActions(adapter).back(), DeviceActionEnable);

    // An adapter that describes its logical drives by the partition table
    // alone has no force-online option: the command is refused.
    RunResult unsupported = run({"SETSTATE", "3", "LOGICALDRIVE", "1", "OPTIMAL", "noprompt"});
    EXPECT_EQ(unsupported.exitCode, 2) << unsupported.out;
    EXPECT_TRUE(contains(unsupported.out, "The requested feature is not supported on this controller.\n"))
        << unsupported.out;

    // Described through the configuration snapshot, the adapter offers it.
    snapshot = std::make_unique<Sim::AacSnapshotConfiguration>(
        adapter, spec.controllers[1], const_cast<Sim::AacPartitionTableModel&>(*machine.partitionTables.front()),
        const_cast<Sim::AacContainerInfoModel&>(*machine.containerInfo.front()),
        Sim::AacSsdCachePoolModel::install(adapter));
    uint32_t answer = ForcedOnline;
    adapter.setContainerHandler(Sim::AacVmContainerConfig, ForceOnlineRequest, [&answer](const Sim::AacContainerRequest&) {
        Sim::AacContainerAnswer reply;
        reply.ctStatus = answer;
        return reply;
    });
    RunResult flags = run({"SETSTATE", "3", "LOGICALDRIVE", "1", "OPTIMAL", "noprompt"});
    EXPECT_EQ(flags.exitCode, 2) << flags.out;
    EXPECT_TRUE(contains(flags.out, "The controller reported an unsupported combination of force online flags 0x0.\n"))
        << flags.out;
    EXPECT_TRUE(Sim::containerRequestsOf(adapter, ForceOnlineRequest).empty());

    RunResult forced = run({"SETSTATE", "3", "LOGICALDRIVE", "1", "OPTIMAL", "ADVANCED", "nocheck", "noprompt"});
    EXPECT_EQ(forced.exitCode, 0) << forced.out;
    EXPECT_TRUE(contains(forced.out, "The logical device has been forced online.\n")) << forced.out;
    std::vector<Sim::AacContainerRequest> sent = Sim::containerRequestsOf(adapter, ForceOnlineRequest);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].parameters[0], 1u) << "logical drive 1";
    EXPECT_EQ(sent[0].parameters[2], 2u) << "forced without a consistency check";

    answer = 390;
    RunResult failed = run({"SETSTATE", "3", "LOGICALDRIVE", "1", "OPTIMAL", "ADVANCED", "nocheck", "noprompt"});
    EXPECT_EQ(failed.exitCode, 1) << failed.out;
    EXPECT_TRUE(contains(failed.out,
                         "The logical device could not be forced online using the advanced force option.\n"))
        << failed.out;
}

// RESET of the firmware-API adapter asks its driver (SCSI host 3 on this
// machine) for a host reset through the host's reset file; without the
// file the driver offers none and the command fails.
TEST_F(StateChangesEndToEnd, FirmwareAdapterResetThroughItsHost)
{
    build("mixed");
    const std::string resetFile = "/sys/class/scsi_host/host3/reset_host";
    RunResult none = run({"RESET", "2"});
    EXPECT_EQ(none.exitCode, 1) << none.out;
    EXPECT_TRUE(contains(none.out, "The function specified is not supported for this controller.\n")) << none.out;
    sim->kernel().addFile(resetFile, "");
    RunResult reset = run({"RESET", "2"});
    EXPECT_EQ(reset.exitCode, 0) << reset.out;
    EXPECT_TRUE(contains(reset.out, "Command completed successfully.\n")) << reset.out;
    EXPECT_EQ(sim->kernel().readFile(resetFile), std::string("!\0", 2));
}

// On the framework family's controller each state change and move passes
// the command's checks and reaches the back end: a logical drive that is
// not disabled is not re-enabled, the array move is not offered (the
// controller reports no ZUB support) and a logical drive cannot move into
// an array of other size; each command fails, and the configuration the
// controller lists is what it was. Failing a drive then goes through, and
// a logical drive moves onto two free drives as a new array. The first array's
// spare is taken away and drives 6 and 7 are SAS drives, so that they are
// free drives of the array's kind.
TEST_F(StateChangesEndToEnd, FrameworkControllerChangesReachTheBackEnd)
{
    build("mixed", [](Sim::Machines::MachineSpec& spec) {
        spec.controllers[0].arrays[0].spares.clear();
        makeSas(spec, 6);
        makeSas(spec, 7);
    });
    const std::string before = run({"GETCONFIG", "1", "AL"}).out;
    // What the command prints before its call, and what the back end
    // answers.
    // The array move is never offered on this family: the controller does
    // not say it has the feature the move needs.
    const char* const unavailable = "The requested feature is not supported on this controller.\n";
    struct Case {
        std::vector<std::string> words;
        const char* printed;
        const char* answered;
    };
    const Case cases[] = {
        {{"SETSTATE", "1", "LOGICALDRIVE", "1", "OPTIMAL"}, "Attention: Using advanced options to force a logical",
         "Logical drive not disabled.\n"},
        {{"MODIFY", "1", "ARRAY", "0", "move", "0", "6", "0", "7"}, "This will modify the array 0.\nModifying array: 0\n",
         unavailable},
        // The back end's own check: the target array has four drives, the
        // logical drive's two.
        {{"MODIFY", "1", "LOGICALDRIVE", "0", "MOVEARRAY", "1"}, "Moving logical device: 0\n",
         "The number of drives for move array command should be same as existing number of array members"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words = c.words;
        words.push_back("noprompt");
        RunResult result = run(words);
        EXPECT_EQ(result.exitCode, 1) << result.out;
        EXPECT_TRUE(contains(result.out, c.printed)) << result.out;
        EXPECT_TRUE(contains(result.out, c.answered)) << result.out;
        EXPECT_TRUE(contains(result.out, "Command failed.\n")) << result.out;
    }
    EXPECT_EQ(run({"GETCONFIG", "1", "AL"}).out, before);
    // A global spare is refused by the command itself on this family.
    RunResult global = run({"SETSTATE", "1", "DEVICE", "0", "7", "HSP", "noprompt"});
    EXPECT_EQ(global.exitCode, 2) << global.out;
    EXPECT_TRUE(contains(global.out,
                         "Global hotspare not supported on this controller. Please use array option in the command.\n"))
        << global.out;
    // Failing a drive reaches the controller, and the drive reads failed.
    RunResult failed = run({"SETSTATE", "1", "DEVICE", "0", "7", "DDD", "noprompt"});
    EXPECT_EQ(failed.exitCode, 0) << failed.out;
    EXPECT_TRUE(contains(failed.out,
                         "Changing state from Ready to Failed may delete any data partitions present on the drive.\n"))
        << failed.out;
    const std::string drives = run({"GETCONFIG", "1", "PD"}).out;
    const std::size_t seventh = drives.find("      Device #7\n");
    ASSERT_NE(seventh, std::string::npos) << drives;
    EXPECT_EQ(drives.find("         State                              : Failed\n", seventh),
              drives.find("         State", seventh))
        << drives;
    // Logical drive 0 moves onto drives 8 and 9, a new array.
    RunResult moved = run({"MODIFY", "1", "LOGICALDRIVE", "0", "NEWARRAY", "0", "8", "0", "9", "noprompt"});
    EXPECT_EQ(moved.exitCode, 0) << moved.out;
    EXPECT_TRUE(contains(moved.out, "Moving logical device: 0\n")) << moved.out;
    const std::string drive = run({"GETCONFIG", "1", "LD", "0"}).out;
    EXPECT_TRUE(contains(drive, "   Device 8                                 : Present (614400MB, SAS")) << drive;
    EXPECT_TRUE(contains(drive, "   Device 9                                 : Present (614400MB, SAS")) << drive;
}

// On "failing" drive 1 of the framework family's first array has failed:
// HEAL onto drive 6 (the array's spare taken away and made a SAS drive)
// puts drive 6 in its place; RDY of the failed drive is refused by the
// back end, which cannot make a failed framework drive usable again.
TEST_F(StateChangesEndToEnd, FrameworkControllerHealAndFailedDrive)
{
    build("failing", [](Sim::Machines::MachineSpec& spec) {
        spec.controllers[0].arrays[0].spares.clear();
        makeSas(spec, 6);
    });
    // A heal takes as many drives as the array has failed.
    RunResult two = run({"MODIFY", "1", "ARRAY", "0", "heal", "0", "6", "0", "7", "noprompt"});
    EXPECT_EQ(two.exitCode, 2) << two.out;
    EXPECT_TRUE(contains(two.out, "Invalid number of drives specified for array move operation\n")) << two.out;
    RunResult ready = run({"SETSTATE", "1", "DEVICE", "0", "1", "RDY", "noprompt"});
    EXPECT_EQ(ready.exitCode, 1) << ready.out;
    EXPECT_TRUE(contains(ready.out, "The requested command will start Rescan operation in the background")) << ready.out;
    EXPECT_TRUE(contains(ready.out, "The requested action is not supported\n")) << ready.out;
    RunResult heal = run({"MODIFY", "1", "ARRAY", "0", "heal", "0", "6", "noprompt"});
    EXPECT_EQ(heal.exitCode, 0) << heal.out;
    EXPECT_TRUE(contains(heal.out, "This will modify the array 0.\nModifying array: 0\n")) << heal.out;
    const std::string array = run({"GETCONFIG", "1", "AR", "0"}).out;
    EXPECT_TRUE(contains(array, "   Device 6                                 : Present")) << array;
    EXPECT_FALSE(contains(array, "   Device 1 ")) << array;
}
