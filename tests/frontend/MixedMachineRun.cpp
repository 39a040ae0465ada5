#include "tests/frontend/MixedMachineRun.h"

#include "fsaapi/core/FsaHandleTable.h"
#include "tests/frontend/BackEndRun.h"
#include "tests/sim/machines/MachineCatalog.h"

#include <utility>

namespace FrontendTest {

void MixedMachineRun::SetUp()
{
    UtilFreeHandleResources();
    Sim::Machines::MachineSpec spec;
    std::string error;
    ASSERT_TRUE(Sim::Machines::describeMachine("mixed", spec, error)) << error;
    machine = Sim::Machines::buildMachine(spec, sim.kernel());
    sim.kernel().addDirectory("/var/log");
}

void MixedMachineRun::TearDown()
{
    UtilFreeHandleResources();
}

RunResult MixedMachineRun::run(std::vector<std::string> words) { return runWithBackEnd(std::move(words)); }

} // namespace FrontendTest
