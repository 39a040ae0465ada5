// The program's entry run in this process over a simulated machine built
// afresh for the run: its exit code and standard output.
#pragma once

#include "RaidModel/Implementation/Qor/system/QorLib.h"
#include "frontend/entry/ProgramEntry.h"
#include "fsaapi/handles/FsaHandleTable.h"
#include "simulator/kernel/SimKernel.h"
#include "simulator/machines/assembly/SimulatedMachine.h"
#include "simulator/machines/description/MachineCatalog.h"
#include "tests/support/FreshCommandCache.h"
#include "tests/support/FreshFrameworkTree.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace MachineRun {

struct Outcome {
    int exitCode = -1;
    std::string out;
};

// `words` follow the program's name on the command line; the run goes
// over the machine this process has built, which it leaves as it is.
inline Outcome runOnBuiltMachine(std::vector<std::string> words)
{
    words.insert(words.begin(), "veldran");
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(&word[0]);
    argv.push_back(nullptr);
    Outcome run;
    TestSupport::freshCommandCache();
    TestSupport::freshFrameworkTree();
    testing::internal::CaptureStdout();
    run.exitCode = Frontend::runProgram(static_cast<int>(words.size()), argv.data(),
                                        [] { return std::unique_ptr<NexlorPlugin>(new QorLib()); });
    std::fflush(stdout);
    run.out = testing::internal::GetCapturedStdout();
    UtilFreeHandleResources();
    return run;
}

// The named simulated machine built on `kernel`; an unknown name fails the
// test and builds nothing.
inline Sim::Machines::BuiltMachine buildNamedMachine(const std::string& name, Sim::Kernel& kernel)
{
    Sim::Machines::MachineSpec spec;
    std::string error;
    if (!Sim::Machines::describeMachine(name, spec, error)) {
        ADD_FAILURE() << error;
        return Sim::Machines::BuiltMachine();
    }
    return Sim::Machines::buildMachine(spec, kernel);
}

// A test over the "mixed" machine built afresh for it, its framework-family
// controller present, and no adapter handle left in the table before or
// after it.
class MixedMachineTest : public testing::Test {
protected:
    void SetUp() override
    {
        UtilFreeHandleResources();
        machine = buildNamedMachine("mixed", sim.kernel());
        TestSupport::freshFrameworkTree();
        ASSERT_FALSE(machine.frameworkControllers.empty());
    }
    void TearDown() override { UtilFreeHandleResources(); }

    Sim::Environment sim;
    Sim::Machines::BuiltMachine machine;
};

// The same over a machine built afresh from `spec` for this run alone.
inline Outcome runEntry(const Sim::Machines::MachineSpec& spec, std::vector<std::string> words)
{
    UtilFreeHandleResources();
    Sim::Environment sim;
    Sim::Machines::BuiltMachine machine = Sim::Machines::buildMachine(spec, sim.kernel());
    return runOnBuiltMachine(std::move(words));
}

// The configuration XML of the tree the library builds over `spec`, as
// the library writes it whatever a controller's discovery answered.
inline std::string configurationXml(const Sim::Machines::MachineSpec& spec)
{
    UtilFreeHandleResources();
    std::string text;
    {
        Sim::Environment sim;
        Sim::Machines::BuiltMachine machine = Sim::Machines::buildMachine(spec, sim.kernel());
        QorLib library;
        library.getSystemConfig();
        char* xml = nullptr;
        if (library.getXmlConfig(&xml).ReturnCode == 0 && xml != nullptr)
            text = xml;
        library.freeBuffer(xml);
    }
    UtilFreeHandleResources();
    return text;
}

} // namespace MachineRun
