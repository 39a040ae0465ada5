// A whole run of one command line on a simulated machine of one
// controller, in which an input changes the controller's answers after the
// simulated controller made them (fuzz/InputAnswerAlteration.h). The
// machines, as an input's first byte picks them: the firmware-API adapter
// of the "mixed" machine in RAID mode, the same in HBA mode, the
// framework-family array controller, or one behind the aacraid driver
// ("framework-aac"); each has the controller number 1.
#pragma once

#include "fuzz/FuzzProgram.h"
#include "fuzz/InputAnswerAlteration.h"
#include "simulator/kernel/AnswerAlteringKernel.h"
#include "simulator/kernel/KernelOverride.h"
#include "simulator/machines/assembly/SimulatedMachine.h"
#include "simulator/machines/description/MachineCatalog.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace AlteredAnswersRun {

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

inline void frameworkOnAacraid(Sim::Machines::MachineSpec& machine)
{
    std::string error;
    if (!Sim::Machines::describeMachine("framework-aac", machine, error))
        std::abort();
}

constexpr FuzzProgram::MachineShape Machines[] = {onlyController<1>, onlyController<2>, onlyController<0>,
                                                  frameworkOnAacraid};

// Sets the machine the next run starts on by `picker`.
inline void pick(uint8_t picker)
{
    FuzzProgram::shapeMachine(Machines[picker % (sizeof Machines / sizeof Machines[0])]);
}

// Runs `words` on the machine `picker` picks, the answers changed as the
// `size` bytes at `changes` say.
inline void run(const std::vector<std::string>& words, uint8_t picker, const uint8_t* changes, size_t size)
{
    pick(picker);
    InputAnswerAlteration alteration(changes, size);
    Sim::AnswerAlteringKernel kernel(
        [&alteration](unsigned long request, const std::vector<Sim::AnswerSpan>& spans) { alteration(request, spans); });
    const Sim::KernelOverride seam(kernel);
    FuzzProgram::run(words, std::string());
}

} // namespace AlteredAnswersRun
