// RESCAN of the firmware-API adapter of each machine that has one: the
// adapter pauses its I/O for the rescan and releases it after, and the
// rescan starts.
#include "simulator/aac/logical/AacDeadPartitions.h"
#include "simulator/aac/services/AacPauseService.h"
#include "tests/machines/MachineRun.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FirmwareAdapterRescan, EachMachinesAdapterPausesAndReleasesItsIo)
{
    const struct {
        const char* machine;
        const char* controller; // the firmware-API adapter's number
    } cases[] = {{"mixed", "2"}, {"large-8", "2"}, {"firmware-cage", "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.machine);
        UtilFreeHandleResources();
        Sim::Environment sim;
        Sim::Machines::BuiltMachine machine = MachineRun::buildNamedMachine(c.machine, sim.kernel());
        const MachineRun::Outcome rescan = MachineRun::runOnBuiltMachine({"RESCAN", c.controller});
        EXPECT_EQ(rescan.exitCode, 0) << rescan.out;
        EXPECT_NE(rescan.out.find(" Rescan started in the background and can take upto 10 mins to complete.\n"),
                  std::string::npos)
            << rescan.out;
        Sim::AacAdapter& adapter = *machine.adapters.at(0);
        EXPECT_EQ(Sim::containerRequestsOf(adapter, Sim::AacPauseService::PauseIo).size(), 1u);
        EXPECT_EQ(Sim::containerRequestsOf(adapter, Sim::AacPauseService::ReleaseIo).size(), 1u);
        // Running again: a later change is not refused as made while paused.
        const MachineRun::Outcome after =
            MachineRun::runOnBuiltMachine({"SETNAME", c.controller, "LOGICALDRIVE", "0", "after"});
        EXPECT_EQ(after.exitCode, 0) << after.out;
        UtilFreeHandleResources();
    }
}

} // namespace
