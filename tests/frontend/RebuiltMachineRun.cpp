/*
 * Builds a simulated machine from a catalog description that the test may alter, and tears the
 * previous one down first, in dependency order.
 */
#include "tests/frontend/RebuiltMachineRun.h"

#include "fsaapi/handles/FsaHandleTable.h"
#include "tests/frontend/BackEndRun.h"
#include "simulator/machines/description/MachineCatalog.h"

#include <utility>

namespace FrontendTest {

void RebuiltMachineRun::build(const std::string& name, const Change& change)
{
    UtilFreeHandleResources();
    // Starting from an empty description keeps an earlier build's change out of this one.
    spec = Sim::Machines::MachineSpec();
    std::string error;
    ASSERT_TRUE(Sim::Machines::describeMachine(name, spec, error)) << error;
    if (change)
        change(spec);
    // The old machine's devices go before the kernel they live in.
    machine = Sim::Machines::BuiltMachine();
    // Without this, the new environment would be constructed while the old one still existed,
    // since assignment destroys the old one last.
    sim.reset();
    sim = std::make_unique<Sim::Environment>();
    machine = Sim::Machines::buildMachine(spec, sim->kernel());
    sim->kernel().addDirectory("/var/log");
}

void RebuiltMachineRun::TearDown()
{
    UtilFreeHandleResources();
}

RunResult RebuiltMachineRun::run(std::vector<std::string> words) { return runWithBackEnd(std::move(words)); }

} // namespace FrontendTest
