// ATAPASSWORD and GETLOGS UART through the entry and the back end on the
// simulated mixed machine: the array controller's SATA drive 7 holds an ATA
// security password that only the right one clears, the password word in
// no output; the firmware-API adapter's UART text dump printed whole.
#include "tests/frontend/MixedMachineRun.h"
#include "tests/sim/SimDisk.h"
#include "tests/frontend/TextChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using FrontendTest::contains;

using namespace FrontendTest;

namespace {

class DriveSecurityEndToEnd : public MixedMachineRun {
protected:
    // Drive 7 of the array controller with `password` set.
    Sim::SimDisk& lockedDrive(const std::string& password)
    {
        Sim::SimDisk& disk = *machine.frameworkDrives[0][7];
        disk.ataPassword.assign(32, 0);
        std::copy(password.begin(), password.end(), disk.ataPassword.begin());
        disk.ataIdentify[170] |= 0x02; // word 85: security enabled
        return disk;
    }
};

TEST_F(DriveSecurityEndToEnd, OnlyTheRightPasswordClearsIt)
{
    Sim::SimDisk& disk = lockedDrive("Old-pw-1");

    // A password exists: a new one is refused before anything is sent.
    RunResult set = run({"ATAPASSWORD", "1", "SET", "New-pw-2", "0", "7", "noprompt"});
    EXPECT_EQ(set.exitCode, 1) << set.out << set.err;
    EXPECT_TRUE(contains(set.out + set.err, "Password already exists.\n"));
    EXPECT_FALSE(contains(set.out + set.err, "New-pw-2"));

    RunResult wrong = run({"ATAPASSWORD", "1", "CLEAR", "Not-it-9", "0", "7", "noprompt"});
    EXPECT_EQ(wrong.exitCode, 1) << wrong.out << wrong.err;
    EXPECT_TRUE(contains(wrong.out + wrong.err, "Wrong ATA password, Clear cannot be done.\n"));
    EXPECT_FALSE(disk.ataPassword.empty()) << "the drive keeps its password";
    EXPECT_FALSE(contains(wrong.out + wrong.err, "Not-it-9"));

    RunResult right = run({"ATAPASSWORD", "1", "CLEAR", "Old-pw-1", "0", "7", "noprompt"});
    EXPECT_EQ(right.exitCode, 0) << right.out << right.err;
    EXPECT_TRUE(contains(right.out, "Command completed successfully."));
    EXPECT_TRUE(disk.ataPassword.empty());
    EXPECT_EQ(0, disk.ataIdentify[170] & 0x02);
    EXPECT_FALSE(contains(right.out + right.err, "Old-pw-1"));

    // Without a password the drive still offers the feature: there is
    // nothing to clear, and a new password can be set.
    RunResult none = run({"ATAPASSWORD", "1", "CLEAR", "Old-pw-1", "0", "7", "noprompt"});
    EXPECT_EQ(none.exitCode, 1) << none.out << none.err;
    EXPECT_TRUE(contains(none.out + none.err, "No Password exists on this drive.\n"));
    RunResult again = run({"ATAPASSWORD", "1", "SET", "New-pw-2", "0", "7", "noprompt"});
    EXPECT_EQ(again.exitCode, 0) << again.out << again.err;
    EXPECT_EQ(0x02, disk.ataIdentify[170] & 0x02);
    EXPECT_FALSE(contains(again.out + again.err, "New-pw-2"));
}

TEST_F(DriveSecurityEndToEnd, TheAdaptersUartDumpIsPrintedWhole)
{
    RunResult result = run({"GETLOGS", "2", "UART"});
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_FALSE(contains(result.out, "CDATA")) << result.out;
    EXPECT_FALSE(contains(result.out, "</ControllerLog>")) << result.out;
    // The adapter's partition table, its logical drives and the battery.
    EXPECT_TRUE(contains(result.out, "Partitions:")) << result.out;
    EXPECT_TRUE(contains(result.out, "0     RAID5    600GB")) << result.out;
    EXPECT_TRUE(contains(result.out, "Battery Information")) << result.out;
}

} // namespace
