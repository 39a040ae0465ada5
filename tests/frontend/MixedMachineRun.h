// A test fixture over the simulated "mixed" machine: the array controller
// of the framework family is controller 1, the firmware-API adapter 2 and
// the firmware-API adapter in HBA mode 3. The machine lives for a whole
// test, so that one command sees what the one before it changed; each run
// goes through the entry with the back end's library object.
#pragma once

#include "tests/frontend/FrontendWorld.h"
#include "simulator/machines/assembly/SimulatedMachine.h"

#include <gtest/gtest.h>

namespace FrontendTest {

class MixedMachineRun : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The program's name goes in front of `words`.
    RunResult run(std::vector<std::string> words);

    Sim::Environment sim;
    Sim::Machines::BuiltMachine machine;
};

} // namespace FrontendTest
