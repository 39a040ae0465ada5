// Failing a drive of the mixed machine's framework-family controller
// through the program: the controller is sent Fail Physical Drive for the
// drive, and the drive reads failed afterwards; a failed member with no
// spare leaves its mirror degraded.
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

} // namespace
