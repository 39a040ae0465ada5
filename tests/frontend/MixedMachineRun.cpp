#include "tests/frontend/MixedMachineRun.h"

#include "RaidModel/Implementation/Qor/QorLib.h"
#include "fsaapi/core/FsaHandleTable.h"
#include "tests/sim/machines/MachineCatalog.h"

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

RunResult MixedMachineRun::run(std::vector<std::string> words)
{
    words.insert(words.begin(), "veldran");
    RunResult result = runEntry(words, [] { return std::unique_ptr<NexlorPlugin>(new QorLib()); });
    UtilFreeHandleResources();
    return result;
}

} // namespace FrontendTest
