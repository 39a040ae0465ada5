// Connector modes on the mixed machine's framework-family controller given
// port modes: a connector set to HBA mode reads back pending until the
// controller restarts, and then runs in it, its drives passed to the host
// as they are.
#include "fsaapi/handles/FsaHandleTable.h"
#include "tests/machines/MachineRun.h"
#include "simulator/kernel/SimKernel.h"
#include "simulator/machines/framework/FrameworkPortModes.h"

#include <gtest/gtest.h>


#include <string>
#include <vector>

namespace {

class FrameworkPortMode : public testing::Test {
protected:
    void SetUp() override
    {
        UtilFreeHandleResources();
        machine = MachineRun::buildNamedMachine("mixed", sim.kernel());
        ASSERT_FALSE(machine.frameworkControllers.empty());
        for (std::size_t n = 0; n < machine.frameworkDrives.at(0).size(); ++n)
            drives.push_back(static_cast<uint16_t>(n));
        Sim::Machines::givePortModes(*machine.frameworkControllers.at(0), drives);
    }
    void TearDown() override { UtilFreeHandleResources(); }

    std::string run(const std::vector<std::string>& words)
    {
        const MachineRun::Outcome outcome = MachineRun::runOnBuiltMachine(words);
        EXPECT_EQ(0, outcome.exitCode) << outcome.out;
        return outcome.out;
    }

    Sim::Environment sim;
    Sim::Machines::BuiltMachine machine;
    std::vector<uint16_t> drives;
};

TEST_F(FrameworkPortMode, AConnectorSetToHbaModeRunsInItAfterARestartWithItsDrives)
{
    const std::string mode = "   Functional Mode                          : ";
    const std::string state = "         State                              : ";
    // Without arrays or spares its one connector may go to HBA mode.
    run({"SETCONFIG", "1", "DEFAULT", "noprompt"});
    run({"SETCONNECTORMODE", "1", "0", "1", "noprompt"});
    EXPECT_NE(std::string::npos, run({"GETCONFIG", "1", "CN"}).find(mode + "HBA(Transit Mode)\n"));
    std::string devices = run({"GETCONFIG", "1", "PD"});
    EXPECT_NE(std::string::npos, devices.find(state + "Ready(In transit to HBA mode)\n"));
    EXPECT_EQ(std::string::npos, devices.find(state + "Raw (Pass Through)\n"));

    Sim::Machines::restartWithPendingPortModes(*machine.frameworkControllers.at(0), drives);
    EXPECT_NE(std::string::npos, run({"GETCONFIG", "1", "CN"}).find(mode + "HBA\n"));
    devices = run({"GETCONFIG", "1", "PD"});
    // Every drive of the connector is passed through.
    std::size_t passed = 0;
    for (std::size_t at = devices.find(state + "Raw (Pass Through)\n"); at != std::string::npos;
         at = devices.find(state + "Raw (Pass Through)\n", at + 1))
        ++passed;
    EXPECT_EQ(drives.size(), passed);
    EXPECT_EQ(std::string::npos, devices.find("In transit"));
}

} // namespace
