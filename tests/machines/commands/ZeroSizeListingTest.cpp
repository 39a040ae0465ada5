// A size of 0 in the listings is printed as its digit: an array that a
// logical drive of the largest size fills shows "0 MB" unused.
#include "tests/machines/MachineRun.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using MachineRun::MixedMachineTest;
using MachineRun::runOnBuiltMachine;

TEST_F(MixedMachineTest, AFilledArrayShowsNoUnusedSpaceAsZero)
{
    const MachineRun::Outcome created =
        runOnBuiltMachine({"CREATE", "1", "LOGICALDRIVE", "MAX", "1", "ARRAY", "0", "noprompt"});
    ASSERT_EQ(created.exitCode, 0) << created.out;
    const MachineRun::Outcome listed = runOnBuiltMachine({"GETCONFIG", "1", "AR"});
    ASSERT_EQ(listed.exitCode, 0) << listed.out;
    const std::string unused = "   Unused Size                              : ";
    EXPECT_NE(listed.out.find("Array Number 0\n"), std::string::npos) << listed.out;
    EXPECT_NE(listed.out.find(unused + "0 MB\n"), std::string::npos) << listed.out;
    EXPECT_EQ(listed.out.find(unused + " MB\n"), std::string::npos) << listed.out;
}

} // namespace
