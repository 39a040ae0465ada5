#include "tests/frontend/MixedMachineRun.h"

#include "RaidLib/debug/StorDebug.h"
#include "fsaapi/handles/FsaHandleTable.h"
#include "tests/frontend/BackEndRun.h"
#include "simulator/machines/description/MachineCatalog.h"

#include <utility>

namespace FrontendTest {

void MixedMachineRun::SetUp()
{
    UtilFreeHandleResources();
    // The library's debug contexts outlive a run and name the log folder
    // of the root they were made under: an earlier test's would take this
    // test's error log to a folder already removed.
    StorDebugDeleteAll();
    Sim::Machines::MachineSpec spec;
    std::string error;
    ASSERT_TRUE(Sim::Machines::describeMachine("mixed", spec, error)) << error;
    machine = Sim::Machines::buildMachine(spec, sim.kernel());
    sim.kernel().addDirectory("/var/log");
}

void MixedMachineRun::TearDown()
{
    UtilFreeHandleResources();
    StorDebugDeleteAll();
}

RunResult MixedMachineRun::run(std::vector<std::string> words) { return runWithBackEnd(std::move(words)); }

} // namespace FrontendTest
