// The named simulated machines: "mixed" (the default), "large-N" for N
// from 8 to 256, and "failing". Each is one description built here once;
// tests, the simulated program and the benchmark all start from it.
#pragma once

#include "simulator/machines/description/MachineDescription.h"

#include <string>
#include <utility>
#include <vector>

namespace Sim {
namespace Machines {

constexpr const char* DefaultMachine = "mixed";
constexpr unsigned LargeMinimum = 8;
constexpr unsigned LargeMaximum = 256;

// Each machine name (or name pattern) with its one-line summary.
std::vector<std::pair<std::string, std::string>> machineList();

// The description of the named machine; false (with `error` set) for a
// name that names none.
bool describeMachine(const std::string& name, MachineSpec& machine, std::string& error);

} // namespace Machines
} // namespace Sim
