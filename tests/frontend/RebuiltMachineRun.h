// A test fixture over a named simulated machine that a test may build
// afresh, each time after its own change to the machine's description
// (a spare taken away, a drive of another kind). The machine lives until
// the next build, so that one command sees what the one before it changed;
// each run goes through the entry with the back end's library object.
#pragma once

#include "tests/frontend/FrontendWorld.h"
#include "simulator/machines/description/MachineDescription.h"
#include "simulator/machines/assembly/SimulatedMachine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace FrontendTest {

class RebuiltMachineRun : public testing::Test {
protected:
    using Change = std::function<void(Sim::Machines::MachineSpec&)>;

    // The machine `name` built afresh, after `change` has altered its
    // description; the description built is kept in `spec`.
    void build(const std::string& name, const Change& change = {});
    // The "mixed" machine.
    void build(const Change& change = {}) { build("mixed", change); }
    void TearDown() override;
    // The program's name goes in front of `words`.
    RunResult run(std::vector<std::string> words);

    Sim::Machines::MachineSpec spec;
    std::unique_ptr<Sim::Environment> sim;
    Sim::Machines::BuiltMachine machine;
};

} // namespace FrontendTest
