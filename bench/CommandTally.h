// What one invocation sent to the devices of a simulated machine, read from
// the devices' own request records: counts by kind of command (BMIC opcode,
// SCSI operation code, FIB command and container subcommand, NVMe opcode,
// SMP function) and the requests sent more than once unchanged (same kind,
// same target, same command bytes and data out).
#pragma once

#include "simulator/kernel/SimKernel.h"
#include "simulator/machines/assembly/SimulatedMachine.h"

#include <cstdint>
#include <map>
#include <string>

namespace Bench {

// The two controller families of the large machines, in their order there.
enum Family : unsigned { Framework = 0, FirmwareApi = 1, FamilyCount = 2 };
const char* familyName(unsigned family);

struct FamilyTally {
    uint64_t commands = 0;
    uint64_t repeated = 0;                  // sends beyond the first of an identical request
    std::map<std::string, uint64_t> kinds;  // kind -> count
    std::map<std::string, uint64_t> repeats; // identical request -> sends beyond the first
};

struct CommandTally {
    FamilyTally families[FamilyCount];
    uint64_t ioctls = 0; // every ioctl the simulated kernel saw, on any node
};

// Reads every record of `machine`'s devices and `kernel`'s calls.
CommandTally tallyCommands(const Sim::Machines::BuiltMachine& machine, const Sim::Kernel& kernel);

} // namespace Bench
