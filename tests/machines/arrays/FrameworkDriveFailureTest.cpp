// Failing a drive of the mixed machine's framework-family controller
// through the program: the controller is sent Fail Physical Drive for the
// drive, and the drive reads failed afterwards; a failed member with no
// spare leaves its mirror degraded. A logical drive keeps its data while
// no pair or parity group of it has lost more drives than it survives.
#include "fsaapi/handles/FsaHandleTable.h"
#include "tests/machines/MachineRun.h"
#include "simulator/bmic/writeback/DriveChangesBmicController.h"
#include "simulator/kernel/SimKernel.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

class FrameworkDriveFailure : public MachineRun::MixedMachineTest {
protected:
    // The words after "State" of device `number` in the controller's
    // physical-device listing.
    std::string stateOf(unsigned number)
    {
        const MachineRun::Outcome run = MachineRun::runOnBuiltMachine({"GETCONFIG", "1", "PD"});
        const std::string& listing = run.out;
        const std::size_t device = listing.find("      Device #" + std::to_string(number) + "\n");
        if (run.exitCode != 0 || device == std::string::npos)
            return "no device " + std::to_string(number);
        const std::size_t state = listing.find("State", device);
        const std::size_t colon = listing.find(": ", state);
        return listing.substr(colon + 2, listing.find('\n', colon) - colon - 2);
    }
    std::set<uint16_t> failed()
    {
        return static_cast<Sim::DriveChangesBmicController&>(*machine.frameworkControllers.at(0)).failedDrives();
    }
};

TEST_F(FrameworkDriveFailure, AnUnassignedDriveReadsFailedOnceTheControllerFailedIt)
{
    ASSERT_EQ("Ready", stateOf(7));
    const MachineRun::Outcome failing =
        MachineRun::runOnBuiltMachine({"SETSTATE", "1", "DEVICE", "0", "7", "DDD", "noprompt"});
    EXPECT_EQ(0, failing.exitCode) << failing.out;
    EXPECT_EQ((std::set<uint16_t>{7}), failed());
    EXPECT_EQ("Failed", stateOf(7));
    // The other drives are untouched.
    EXPECT_EQ("Online", stateOf(0));
}

TEST_F(FrameworkDriveFailure, AFailedMirrorMemberLeavesItsLogicalDriveDegraded)
{
    // Without its array's spare, which would take the member's place.
    ASSERT_EQ(0, MachineRun::runOnBuiltMachine({"SETSTATE", "1", "DEVICE", "0", "8", "RDY", "noprompt"}).exitCode);
    const MachineRun::Outcome failing =
        MachineRun::runOnBuiltMachine({"SETSTATE", "1", "DEVICE", "0", "1", "DDD", "noprompt"});
    EXPECT_EQ(0, failing.exitCode) << failing.out;
    EXPECT_EQ((std::set<uint16_t>{1}), failed());
    EXPECT_EQ("Failed", stateOf(1));
    const MachineRun::Outcome logical = MachineRun::runOnBuiltMachine({"GETCONFIG", "1", "LD", "0"});
    EXPECT_EQ(0, logical.exitCode);
    EXPECT_NE(std::string::npos, logical.out.find("   Status of Logical Device                 : Interim Recovery\n"))
        << logical.out;
}

// The controller's reckoning of a logical drive's data, open to the test.
struct Reckoning : Sim::DriveChangesBmicController {
    using DriveChangesBmicController::keepsItsData;
    using DriveChangesBmicController::LogicalDriveLayout;
};

TEST(FrameworkFaultTolerance, ALogicalDriveKeepsItsDataUntilOnePairOrGroupHasLostMoreThanItSurvives)
{
    struct Case {
        const char* what;
        uint16_t mode;
        uint8_t groups;
        std::vector<uint16_t> drives;
        std::set<uint16_t> failed;
        bool kept;
    };
    const Case cases[] = {
        {"RAID 0, one drive lost", 0, 0, {0, 1, 2}, {1}, false},
        {"RAID 1, one half lost", 2, 0, {3, 5}, {5}, true},
        {"RAID 1, both halves lost", 2, 0, {3, 5}, {3, 5}, false},
        {"RAID 1+0, one drive of each pair lost", 2, 0, {0, 1, 2, 3}, {0, 3}, true},
        {"RAID 1+0, both drives of one pair lost", 2, 0, {0, 1, 2, 3}, {0, 2}, false},
        // Once a spare took over drive 0, it stands in drive 0's place.
        {"RAID 1+0 whose spare took over, one drive of each pair lost", 2, 0, {8, 1, 2, 3}, {2, 1}, true},
        {"RAID 1+0 whose spare took over, both of its pair lost", 2, 0, {8, 1, 2, 3}, {8, 2}, false},
        {"RAID 5, two drives lost", 3, 1, {0, 1, 2}, {0, 2}, false},
        {"RAID 50, one drive of each group lost", 3, 2, {0, 1, 2, 3, 4, 5}, {2, 3}, true},
        {"RAID 50, two drives of one group lost", 3, 2, {0, 1, 2, 3, 4, 5}, {3, 5}, false},
        {"RAID 6, two drives lost", 5, 0, {0, 1, 2, 3}, {1, 3}, true},
        {"RAID 6, three drives lost", 5, 0, {0, 1, 2, 3}, {0, 1, 3}, false},
        {"RAID 60, two drives of each group lost", 5, 2, {0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 6, 7}, true},
        {"RAID 60, three drives of one group lost", 5, 2, {0, 1, 2, 3, 4, 5, 6, 7}, {4, 5, 6}, false},
    };
    for (const Case& c : cases) {
        Reckoning::LogicalDriveLayout layout;
        layout.faultToleranceMode = c.mode;
        layout.parityGroups = c.groups;
        layout.dataDrives = c.drives;
        EXPECT_EQ(c.kept, Reckoning::keepsItsData(layout, c.failed)) << c.what;
    }
}

} // namespace
