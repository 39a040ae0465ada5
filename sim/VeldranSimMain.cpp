// The program over a simulated machine: the same front end, back end and
// libraries as veldran, with the simulated kernel in place of the Linux
// one. The first word names the machine ("list" names them all); the rest
// is the program's command line, handed on unchanged.
#include "RaidModel/Implementation/Qor/QorLib.h"
#include "frontend/ProgramEntry.h"
#include "tests/sim/SimKernel.h"
#include "tests/sim/machines/MachineCatalog.h"
#include "tests/sim/machines/SimulatedMachine.h"

#include <cstdio>
#include <new>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: veldran-sim MACHINE|list [ARGS...]\n");
        return 2;
    }
    const std::string machineName = argv[1];
    if (machineName == "list") {
        for (const auto& machine : Sim::Machines::machineList())
            std::printf("%-9s %s\n", machine.first.c_str(), machine.second.c_str());
        return 0;
    }

    int status = 0;
    {
        // The simulated root lives for the run and is removed after it.
        Sim::Environment environment;
        Sim::Machines::BuiltMachine machine;
        std::string error;
        if (!Sim::Machines::buildNamedMachine(machineName, environment.kernel(), machine, error)) {
            std::fprintf(stderr, "veldran-sim: %s\n", error.c_str());
            return 2;
        }
        std::fprintf(stderr, "veldran-sim: simulated machine \"%s\": %s\n", machine.spec.name.c_str(),
                     machine.spec.summary.c_str());
        std::fflush(stderr);

        // The program's own name stays first; the machine word is the
        // simulator's, not the program's.
        argv[1] = argv[0];
        status = Frontend::runProgram(argc - 1, argv + 1, []() -> std::unique_ptr<NexlorPlugin> {
            return std::unique_ptr<NexlorPlugin>(new (std::nothrow) QorLib());
        });
        std::fflush(stdout);
    }
    return status;
}
