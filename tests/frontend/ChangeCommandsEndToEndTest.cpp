// CREATE, DELETE, ROMUPDATE and RESET through the entry, the back end's
// library object and the simulated "mixed" machine: the array controller
// of the framework family is controller 1, the firmware-API adapter 2.
// The machine lives for a whole test, so that one command sees what the
// one before it changed.
#include "RaidModel/Implementation/Qor/QorLib.h"
#include "frontend/ProgramEntry.h"
#include "fsaapi/core/FsaHandleTable.h"
#include "tests/frontend/FrontendWorld.h"
#include "tests/sim/machines/MachineCatalog.h"
#include "tests/sim/machines/SimulatedMachine.h"

#include <gtest/gtest.h>

using namespace FrontendTest;

namespace {

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

class ChangeCommandsEndToEnd : public testing::Test {
protected:
    void SetUp() override
    {
        UtilFreeHandleResources();
        Sim::Machines::MachineSpec spec;
        std::string error;
        ASSERT_TRUE(Sim::Machines::describeMachine("mixed", spec, error)) << error;
        machine = Sim::Machines::buildMachine(spec, sim.kernel());
        sim.kernel().addDirectory("/var/log");
    }
    void TearDown() override { UtilFreeHandleResources(); }

    RunResult run(std::vector<std::string> words)
    {
        words.insert(words.begin(), "veldran");
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(&word[0]);
        argv.push_back(nullptr);
        RunResult result;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        result.exitCode = Frontend::runProgram(static_cast<int>(words.size()), argv.data(),
                                               [] { return std::unique_ptr<NexlorPlugin>(new QorLib()); });
        std::fflush(stdout);
        std::fflush(stderr);
        result.out = testing::internal::GetCapturedStdout();
        result.err = testing::internal::GetCapturedStderr();
        UtilFreeHandleResources();
        return result;
    }

    Sim::Environment sim;
    Sim::Machines::BuiltMachine machine;
};

} // namespace

TEST_F(ChangeCommandsEndToEnd, FirmwareAdapterKeepsAMountedLogicalDrive)
{
    sim.kernel().addFile("/etc/mtab", "/dev/sda /data ext4 rw 0 0\n");
    RunResult refused = run({"DELETE", "2", "LOGICALDRIVE", "0", "noprompt"});
    EXPECT_EQ(refused.exitCode, 2) << refused.out << refused.err;
    EXPECT_TRUE(contains(refused.err, "Logical device 0 is mounted on /data and cannot be deleted.\n")) << refused.err;
    EXPECT_TRUE(contains(run({"GETCONFIG", "2", "LD"}).out, "Logical Device Number 0\n"));
}

TEST_F(ChangeCommandsEndToEnd, FrameworkControllerDeletesALogicalDrive)
{
    machine.frameworkControllers[0]->clearRequests();
    RunResult deleted = run({"DELETE", "1", "LOGICALDRIVE", "2", "noprompt"});
    EXPECT_EQ(deleted.exitCode, 0) << deleted.out << deleted.err;
    EXPECT_TRUE(contains(deleted.out, "Deleting: logical device 2 (\"Logical Drive 3\")\n")) << deleted.out;
    // The controller was sent the drive's configuration with no drives
    // assigned: Set Logical Drive Configuration for logical drive 2.
    unsigned writes = 0;
    for (const Sim::BmicController::Request& request : machine.frameworkControllers[0]->requests()) {
        if (request.opcode != 0x51 || request.direction != Sim::BmicController::Direction::Out)
            continue;
        ++writes;
        EXPECT_EQ(request.driveIndex, 2u);
        ASSERT_GE(request.dataOut.size(), 12u);
        EXPECT_EQ(request.dataOut[10] | request.dataOut[11] << 8, 0);
    }
    EXPECT_EQ(writes, 1u);
}
