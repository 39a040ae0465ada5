// A verify with fix of a firmware-API adapter's logical drive runs as a job
// of that drive: the status lists it under its own drive, and a stop finds
// and ends it, after which the drive takes a new one.
#include "tests/machines/MachineRun.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using MachineRun::MixedMachineTest;
using MachineRun::runOnBuiltMachine;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string taskOf(const std::string& drive)
{
    return "   Logical Device                 : " + drive + "\n   Task ID                        : ";
}

TEST_F(MixedMachineTest, AVerifyWithFixIsATaskOfItsOwnLogicalDrive)
{
    const MachineRun::Outcome started = runOnBuiltMachine({"TASK", "START", "2", "LOGICALDRIVE", "1", "VERIFY_FIX", "noprompt"});
    ASSERT_EQ(started.exitCode, 0) << started.out;
    const MachineRun::Outcome status = runOnBuiltMachine({"GETSTATUS", "2"});
    EXPECT_TRUE(contains(status.out, taskOf("1"))) << status.out;
    EXPECT_FALSE(contains(status.out, taskOf("0"))) << status.out;
    EXPECT_TRUE(contains(status.out, "   Current operation              : Build/Verify\n")) << status.out;
    // A second one on the same drive finds it running.
    EXPECT_NE(runOnBuiltMachine({"TASK", "START", "2", "LOGICALDRIVE", "1", "VERIFY_FIX", "noprompt"}).exitCode, 0);

    // The other drive's task is its own.
    ASSERT_EQ(runOnBuiltMachine({"TASK", "START", "2", "LOGICALDRIVE", "0", "VERIFY_FIX", "noprompt"}).exitCode, 0);
    EXPECT_TRUE(contains(runOnBuiltMachine({"GETSTATUS", "2"}).out, taskOf("0")));

    const MachineRun::Outcome stopped = runOnBuiltMachine({"TASK", "STOP", "2", "LOGICALDRIVE", "1"});
    EXPECT_EQ(stopped.exitCode, 0) << stopped.out;
    EXPECT_FALSE(contains(stopped.out, "There is currently no running task")) << stopped.out;
    const MachineRun::Outcome again = runOnBuiltMachine({"TASK", "START", "2", "LOGICALDRIVE", "1", "VERIFY_FIX", "noprompt"});
    EXPECT_EQ(again.exitCode, 0) << again.out;
    EXPECT_TRUE(contains(runOnBuiltMachine({"GETSTATUS", "2"}).out, "   Status                         : In Progress\n"));
}

} // namespace
