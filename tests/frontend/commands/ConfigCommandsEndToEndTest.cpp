// The smaller configuration commands through the entry, the back end's
// library object and the simulated "mixed" machine (controller 1 of the
// framework family, 2 the firmware-API adapter, 3 the adapter in HBA
// mode): a rename shown by the listing, the blinking with a time, until
// STOP and until a key press, rescans, the reset to defaults asked and
// declined, the boot settings, the split-mirror refusals, and the
// configuration image, which neither adapter family hands out: BACKUP
// ends with that result and RESTORE stops with it before it deletes
// anything.
#include "tests/frontend/MixedMachineRun.h"
#include "tests/frontend/PseudoTerminal.h"
#include "tests/frontend/TextChecks.h"
#include "tests/support/ScratchDir.h"

#include <cstdio>
#include <fstream>

using FrontendTest::contains;

using namespace FrontendTest;

namespace {

using ConfigCommandsEndToEnd = MixedMachineRun;

// Matched as a part of the standard output, so it carries no line end. The BACKUP and RESTORE
// tests share it and must both end with this text.
constexpr const char* NotSupportedResult = "The requested action is not supported";

// Writes a file of the given length in which each byte is 0x5A. The tests here depend on the
// length only: 131072 bytes pass as an image and 4096 do not.
void writeImage(const std::string& path, size_t size)
{
    // Binary mode keeps the length on disk equal to size on every platform.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const std::string bytes(size, '\x5A');
    // The stream closes when the function returns, so the whole file is on disk before a command
    // reads it.
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

// Two separate runs share the fixture's machine: the name set by the first must still be there
// when the second lists the adapter.
TEST_F(ConfigCommandsEndToEnd, ARenameOfTheFirmwareAdaptersLogicalDriveShowsInTheListing)
{
    RunResult renamed = run({"SETNAME", "2", "LOGICALDRIVE", "0", "Renamed"});
    EXPECT_EQ(renamed.exitCode, 0) << renamed.out << renamed.err;
    RunResult listed = run({"GETCONFIG", "2", "LD"});
    // The line end is part of the match, so a longer name that merely begins with "Renamed" would
    // fail.
    EXPECT_TRUE(contains(listed.out, "Logical Device Name                      : Renamed\n")) << listed.out;
    // The other logical drive's name is taken.
    RunResult taken = run({"SETNAME", "2", "LOGICALDRIVE", "0", "logical drive 2"});
    // A taken name counts as a bad argument (3), not as a refused operation (2), and its message
    // goes to the error stream.
    EXPECT_EQ(taken.exitCode, 3);
    EXPECT_TRUE(contains(taken.err, "There exists another logical device with that name."));
}

TEST_F(ConfigCommandsEndToEnd, BackupOfTheFirmwareAdapterEndsWithTheNotSupportedResult)
{
    TestSupport::ScratchDir scratch;
    const std::string path = scratch.path("grove-e2e-backup.bin");
    RunResult backup = run({"BACKUP", "2", path});
    // Exit code 1 means the request got as far as the library and failed there. Controller 1 below
    // ends with 2, because the command itself turns its family away.
    EXPECT_EQ(backup.exitCode, 1) << backup.out << backup.err;
    EXPECT_TRUE(contains(backup.out, NotSupportedResult)) << backup.out;
    EXPECT_TRUE(fileContent(path).empty()) << "no image, no file";
    RunResult second = run({"BACKUP", "1", path});
    EXPECT_EQ(second.exitCode, 2);
    EXPECT_TRUE(contains(second.out, "The requested feature is not supported on this controller.\n"));
}

TEST_F(ConfigCommandsEndToEnd, RestoreStopsBeforeItDeletesAnything)
{
    TestSupport::ScratchDir scratch;
    const std::string path = scratch.path("grove-e2e-restore.bin");
    const std::string shortPath = scratch.path("grove-e2e-restore-short.bin");
    writeImage(path, 131072);
    writeImage(shortPath, 4096);
    // The listing is taken before the first RESTORE and compared as a whole at the end, so a lost
    // or changed logical drive would show.
    const std::string before = run({"GETCONFIG", "2", "LD"}).out;
    // Fatal on purpose: with no logical drive in the listing, the comparison at the end would
    // prove nothing about deletions.
    ASSERT_TRUE(contains(before, "Logical Device Number 1\n")) << before;

    // The word "noprompt" skips the confirmation, so the refusal seen here comes from the
    // controller and not from an unanswered question.
    RunResult restore = run({"RESTORE", "2", path, "noprompt"});
    EXPECT_EQ(restore.exitCode, 1) << restore.out << restore.err;
    EXPECT_TRUE(contains(restore.out, NotSupportedResult)) << restore.out;
    EXPECT_FALSE(contains(restore.out, "Configuration restored."));

    // This also ends with 1, so the message is what tells an unreadable file from the adapter's
    // own refusal.
    RunResult tooShort = run({"RESTORE", "2", shortPath, "noprompt"});
    EXPECT_EQ(tooShort.exitCode, 1);
    EXPECT_TRUE(contains(tooShort.out, "Unable to read the configuration from"));
    EXPECT_EQ(run({"RESTORE", "1", path, "noprompt"}).exitCode, 2);
    EXPECT_EQ(run({"RESTORE", "2", path, "extra", "noprompt"}).exitCode, 3);

    EXPECT_EQ(run({"GETCONFIG", "2", "LD"}).out, before) << "the adapter is untouched";
}

TEST_F(ConfigCommandsEndToEnd, SetConfigDefaultDeclinedThenWithoutPrompt)
{
    {
        // The block ends the terminal's life before the next runs, which must not depend on it.
        PseudoTerminal terminal;
        ASSERT_TRUE(terminal.ready());
        // The answer is queued first because run() returns only when the command has ended. A bare
        // Enter counts as declining.
        ASSERT_TRUE(terminal.type("\n"));
        RunResult declined = run({"SETCONFIG", "2", "DEFAULT"});
        EXPECT_EQ(declined.exitCode, 2) << declined.out << declined.err;
    }
    // The logical drives must survive the declined reset; otherwise the empty listing after the
    // second reset would prove nothing.
    EXPECT_TRUE(contains(run({"GETCONFIG", "2", "LD"}).out, "Logical Device Number 0\n"));
    RunResult reset = run({"SETCONFIG", "2", "DEFAULT", "noprompt"});
    EXPECT_EQ(reset.exitCode, 0) << reset.out << reset.err;
    RunResult listed = run({"GETCONFIG", "2", "LD"});
    EXPECT_TRUE(contains(listed.out, "No logical devices configured")) << listed.out;
    EXPECT_FALSE(contains(listed.out, "Logical Device Number"));
}

TEST_F(ConfigCommandsEndToEnd, IdentifyStartStopAndTheKeyPress)
{
    // START returns at once and leaves the drive blinking, so a separate STOP command has to end
    // it.
    RunResult started = run({"IDENTIFY", "2", "DEVICE", "0", "0", "START"});
    EXPECT_EQ(started.exitCode, 0) << started.out << started.err;
    EXPECT_TRUE(contains(started.out, "WARNING: The device(s) will be blinking until STOP command is issued. \n"));
    RunResult stopped = run({"IDENTIFY", "2", "DEVICE", "0", "0", "STOP"});
    EXPECT_EQ(stopped.exitCode, 0) << stopped.out << stopped.err;

    PseudoTerminal terminal;
    ASSERT_TRUE(terminal.ready());
    // Without START or STOP the command waits for a key. The key is queued beforehand, or the run
    // would not come back.
    ASSERT_TRUE(terminal.type("k"));
    RunResult waited = run({"IDENTIFY", "2", "LOGICALDRIVE", "1"});
    EXPECT_EQ(waited.exitCode, 0) << waited.out << waited.err;
    EXPECT_TRUE(contains(waited.out, "Press any key to stop the blinking.\n"));

    // A time is for second-family controllers only.
    EXPECT_EQ(run({"IDENTIFY", "2", "DEVICE", "0", "0", "TIME", "30"}).exitCode, 3);
    RunResult timed = run({"IDENTIFY", "1", "DEVICE", "0", "0", "TIME", "30"});
    // Only the grammar is checked here: controller 1 must accept TIME, whatever the blinking
    // itself then returns.
    EXPECT_NE(timed.exitCode, 3) << timed.out;
    EXPECT_FALSE(contains(timed.out, "Invalid arguments."));
}

TEST_F(ConfigCommandsEndToEnd, RescanAllAndStatus)
{
    RunResult status = run({"RESCAN", "2", "status"});
    EXPECT_EQ(status.exitCode, 0);
    EXPECT_TRUE(contains(status.out, "Rescan is not in progress.\n"));
    RunResult all = run({"RESCAN", "all"});
    const std::string started = " Rescan started in the background and can take upto 10 mins to complete.\n";
    EXPECT_TRUE(contains(all.out, started)) << all.out;
    // The first and the last place of the text are the same only if it occurs once, although the
    // rescan covers several controllers.
    EXPECT_EQ(all.out.find(started), all.out.rfind(started)) << "announced once";
    RunResult upper = run({"RESCAN", "ALL"});
    EXPECT_EQ(upper.exitCode, 0) << upper.out << upper.err;
    EXPECT_TRUE(contains(upper.out, started)) << upper.out;
}

TEST_F(ConfigCommandsEndToEnd, BootDeviceDisplayAndSplitMirrorRefusals)
{
    RunResult shown = run({"BOOTDEVICE", "2", "DISPLAYBOOTDEVICE"});
    EXPECT_EQ(shown.exitCode, 0) << shown.out << shown.err;
    EXPECT_TRUE(contains(shown.out, "Logical Device Number 0\n")) << shown.out;
    EXPECT_EQ(run({"BOOTDEVICE", "1", "DISPLAYBOOTDEVICE"}).exitCode, 2);
    // The drive must be given as two words, channel and device; the joined form "0,0" is a grammar
    // error for this command.
    EXPECT_EQ(run({"BOOTDEVICE", "2", "DEVICE", "0,0"}).exitCode, 3);

    // Array 0 exists but is not a split mirror primary, so the command refuses it by its type.
    RunResult remirror = run({"SPLITMIRROR", "1", "ARRAY", "0", "REMIRROR"});
    EXPECT_EQ(remirror.exitCode, 2);
    EXPECT_TRUE(contains(remirror.out,
                         "The featured operation is supported only on array of type Split Mirror Set Primary \n"));
    EXPECT_EQ(run({"SPLITMIRROR", "2", "ARRAY", "0", "SPLITWITHBACKUP"}).exitCode, 2);
    EXPECT_EQ(run({"SPLITMIRROR", "1", "ARRAY", "7", "SPLITWITHBACKUP"}).exitCode, 2);
}

TEST_F(ConfigCommandsEndToEnd, AtaPasswordOnASasDriveIsRefused)
{
    // The password is a distinctive word, so that the search through both output streams below
    // cannot match ordinary text.
    RunResult refused = run({"ATAPASSWORD", "1", "SET", "Secr3t-pw", "0", "0", "noprompt"});
    EXPECT_EQ(refused.exitCode, 2) << refused.out << refused.err;
    EXPECT_TRUE(contains(refused.err, "The requested feature is not supported on this device.\n"));
    EXPECT_FALSE(contains(refused.out + refused.err, "Secr3t"));
    // A missing drive ends with 4 in this command, where BOOTDEVICE and IDENTIFY end with 2.
    EXPECT_EQ(run({"ATAPASSWORD", "1", "SET", "pw", "0", "42", "noprompt"}).exitCode, 4);
}
