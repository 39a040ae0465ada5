// A whole GETCONFIG run (every part listed) on a simulated machine of one
// controller, in which the input changes the controller's answers after
// the simulated controller made them (fuzz/InputAnswerAlteration.h): a
// firmware-API adapter in RAID mode or in HBA mode, a framework-family
// array controller, or one behind the aacraid driver, as the first byte
// picks. The run may report what it finds wrong, but never overruns,
// leaks, crashes or walks for ever.
#include "fuzz/FuzzProgram.h"
#include "fuzz/InputAnswerAlteration.h"
#include "simulator/kernel/AnswerAlteringKernel.h"
#include "simulator/kernel/KernelOverride.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// The "mixed" machine with only its controller number `index` (0 the
// framework-family array controller, 1 the firmware-API adapter, 2 the
// firmware-API adapter in HBA mode).
template <size_t index>
void onlyController(Sim::Machines::MachineSpec& machine)
{
    const Sim::Machines::ControllerSpec kept = machine.controllers[index];
    machine.controllers = {kept};
    machine.nvmeDrives.clear();
}

void frameworkOnAacraid(Sim::Machines::MachineSpec& machine)
{
    std::string error;
    if (!Sim::Machines::describeMachine("framework-aac", machine, error))
        std::abort();
}

constexpr FuzzProgram::MachineShape Machines[] = {onlyController<1>, onlyController<2>, onlyController<0>,
                                                  frameworkOnAacraid};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    FuzzProgram::shapeMachine(Machines[data[0] % (sizeof Machines / sizeof Machines[0])]);
    InputAnswerAlteration alteration(data + 1, size - 1);
    Sim::AnswerAlteringKernel kernel(
        [&alteration](unsigned long request, const std::vector<Sim::AnswerSpan>& spans) { alteration(request, spans); });
    const Sim::KernelOverride seam(kernel);
    FuzzProgram::run({"GETCONFIG", "1", "AL"}, std::string());
    return 0;
}
