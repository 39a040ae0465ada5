// SETSTATE and MODIFY through the entry on the simulated machines: what
// the back ends of both families do with a drive state change, a spare
// and a forced-online logical drive, and the exit codes.
#include "tests/frontend/TextChecks.h"
#include "tests/machines/MachineRun.h"
#include "simulator/machines/description/MachineCatalog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using FrontendTest::has;

namespace {

using ProgramRun = MachineRun::Outcome;

ProgramRun runOn(const char* name, std::vector<std::string> words)
{
    Sim::Machines::MachineSpec spec;
    std::string error;
    EXPECT_TRUE(Sim::Machines::describeMachine(name, spec, error)) << error;
    words.push_back("noprompt");
    return MachineRun::runEntry(spec, words);
}

} // namespace

TEST(StateOnMachines, FirmwareAdapterGivesUpItsHotSpare)
{
    // Drive 5 of the adapter is its hot spare: RDY removes it.
    ProgramRun run = runOn("mixed", {"SETSTATE", "2", "DEVICE", "0", "5", "RDY"});
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(has(run.out, "Command completed successfully.")) << run.out;
    // A drive the adapter does not have is refused before any request.
    run = runOn("mixed", {"SETSTATE", "2", "DEVICE", "1", "3", "DDD"});
    EXPECT_EQ(run.exitCode, 2) << run.out;
    EXPECT_TRUE(has(run.out, "The device specified does not exist.\n")) << run.out;
}

TEST(StateOnMachines, FrameworkControllerChecksSpareAndMoveDrives)
{
    // Drive 7 is SATA, the first array SAS.
    ProgramRun run = runOn("mixed", {"SETSTATE", "1", "DEVICE", "0", "7", "HSP", "ARRAY", "0"});
    EXPECT_EQ(run.exitCode, 2) << run.out;
    EXPECT_TRUE(has(run.out, "the interface type of physical device 7 and the array 0 is different.\n")) << run.out;
    // Drive 8 is the first array's spare, so the array cannot move onto it.
    run = runOn("mixed", {"MODIFY", "1", "ARRAY", "0", "move", "0", "8", "0", "9"});
    EXPECT_EQ(run.exitCode, 2) << run.out;
    EXPECT_TRUE(has(run.out, "the physical device 8 is already configured.\n")) << run.out;
}
