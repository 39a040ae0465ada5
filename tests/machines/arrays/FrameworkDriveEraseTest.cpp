// The erase state of the mixed machine's framework-family controller, made
// to report 256 physical units, as the program reads it: a running erase
// with its progress, an aborted and a completed one, and a running erase
// moving on as the controller is read.
#include "fsaapi/handles/FsaHandleTable.h"
#include "tests/machines/MachineRun.h"
#include "simulator/bmic/writeback/DriveEraseBmicController.h"
#include "simulator/kernel/SimKernel.h"
#include "simulator/machines/description/MachineCatalog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Erase = Sim::DriveEraseBmicController::Erase;

class FrameworkDriveErase : public testing::Test {
protected:
    void SetUp() override
    {
        UtilFreeHandleResources();
        Sim::Machines::MachineSpec spec;
        std::string error;
        ASSERT_TRUE(Sim::Machines::describeMachine("mixed", spec, error)) << error;
        spec.controllers.at(0).physicalUnits = 256;
        machine = Sim::Machines::buildMachine(spec, sim.kernel());
    }
    void TearDown() override { UtilFreeHandleResources(); }

    Sim::DriveEraseBmicController& controller()
    {
        return static_cast<Sim::DriveEraseBmicController&>(*machine.frameworkControllers.at(0));
    }
    // The words after "State" of device 6 in the physical-device listing.
    std::string stateOfDrive6()
    {
        const MachineRun::Outcome run = MachineRun::runOnBuiltMachine({"GETCONFIG", "1", "PD"});
        const std::size_t device = run.out.find("      Device #6\n");
        if (run.exitCode != 0 || device == std::string::npos)
            return "no device 6";
        const std::size_t colon = run.out.find(": ", run.out.find("State", device));
        return run.out.substr(colon + 2, run.out.find('\n', colon) - colon - 2);
    }

    Sim::Environment sim;
    Sim::Machines::BuiltMachine machine;
};

TEST_F(FrameworkDriveErase, ARunningEraseShowsItsProgressAndAnEndedOneItsOutcome)
{
    ASSERT_EQ(stateOfDrive6(), "Ready");
    controller().setPhysicalErase(6, Erase{2, 0x60, 40});
    EXPECT_EQ(stateOfDrive6(), "Erase In Progress");
    const MachineRun::Outcome status = MachineRun::runOnBuiltMachine({"GETSTATUS", "1"});
    EXPECT_NE(status.out.find("   Channel,Device                 : 0,6\n"), std::string::npos) << status.out;
    EXPECT_NE(status.out.find("   Percentage complete            : 40\n"), std::string::npos) << status.out;
    controller().setPhysicalErase(6, Erase{5, 0x60, 40});
    EXPECT_EQ(stateOfDrive6(), "Erase Aborted");
    controller().setPhysicalErase(6, Erase{3, 0x60, 100});
    EXPECT_EQ(stateOfDrive6(), "Unknown");
    // The other drives are untouched.
    const MachineRun::Outcome listing = MachineRun::runOnBuiltMachine({"GETCONFIG", "1", "PD"});
    EXPECT_NE(listing.out.find("      Device #7\n         Device is a Hard drive\n         State                    "
                               "          : Ready\n"),
              std::string::npos);
}

TEST_F(FrameworkDriveErase, EachProgressReadMovesARunningEraseOnByItsStepUntilItCompletes)
{
    controller().setPhysicalErase(6, Erase{2, 0x40, 10});
    controller().setEraseStep(45);
    MachineRun::runOnBuiltMachine({"GETCONFIG", "1", "PD"});
    const auto erases = controller().physicalErases();
    ASSERT_EQ(erases.count(6), 1u);
    // Each progress read moved it on until it completed at 100.
    EXPECT_EQ(erases.at(6).state, 3);
    EXPECT_EQ(erases.at(6).progress, 100);
}

} // namespace
