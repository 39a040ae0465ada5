// The smaller configuration commands over a controller built in code and a
// library that writes down every call: each command's grammar and its
// checks as tables of command lines with their outcomes, the calls they
// make and what they print; the ATA password kept out of the argument
// vector; the blinking that waits for a key; the reset to defaults; and
// the configuration image, which is never sent after a failed step and
// whose restore changes nothing unless the controller hands out its own.
#include "tests/frontend/commands/ConfigCommandWorld.h"

#include "tests/frontend/PseudoTerminal.h"
#include "tests/frontend/TextChecks.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

using namespace FrontendTest;

namespace {

// The default tree turned into a second-family controller. It is also the starting point of the
// overload below that takes a change.
ConfigTree second()
{
    ConfigTree t;
    t.second = true;
    return t;
}

// Builds a first-family tree that differs from the defaults only in what the callable sets. A row
// can so state its one deviation in place, for example first([](ConfigTree& t) { t.hbaMode = true;
// }).
template <class Change> ConfigTree first(Change change)
{
    ConfigTree t;
    change(t);
    return t;
}

// Same idea for the second family. The change runs after the family is set, so it sees the
// finished default and could even override it.
template <class Change> ConfigTree second(Change change)
{
    ConfigTree t = second();
    change(t);
    return t;
}

// Wraps commandLine(), which ends the words with "noprompt", so commands built this way run
// without asking. Tests of the prompts use asking() instead.
std::vector<std::string> line(const char* command, std::initializer_list<const char*> rest)
{
    return commandLine(command, rest);
}

// Builds the result a scripted call gives back. The second value matters where a command looks
// past the return code: SETCONFIG goes on after a deletion that fails with failure(-5, 17) but
// stops at failure(-5, 3).
Ret failure(int code, int apiStatus = 0)
{
    Ret result(code);
    result.APIReturnCode = apiStatus;
    return result;
}

using Terminal = PseudoTerminal;

// The command line without "noprompt", so that the prompts ask.
std::vector<std::string> asking(const char* command, std::initializer_list<const char*> rest)
{
    // Relies on commandLine() putting "noprompt" last. If another word were appended after it,
    // this would drop the wrong one and the prompt would never appear.
    std::vector<std::string> words = commandLine(command, rest);
    words.pop_back();
    return words;
}

// Writes bytes that count down from 255 and start again after 0. The scripted library fills its
// own image counting up from 0, so the first and last bytes tell which of the two images a restore
// sent.
void writeImage(const std::string& path, size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::string bytes(size, '\0');
    // Byte 0 is 255, byte 255 is 0 and byte 256 is 255 again. For 131072 bytes the last index has
    // the low byte 255, so the file ends with 0, which the restore test expects as "255..0".
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(255 - (i & 0xFF));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

// The exit codes used through these tables: 0 for success, 1 when a library call or file access
// fails, 2 when the command refuses the target, 3 for bad arguments and 6 for a controller that
// does not exist. ATAPASSWORD departs from this for missing targets.
TEST(SetNameCommand, GrammarAndChecks)
{
    ConfigTree f;
    // The 17-letter name is refused and the 16-letter one accepted, which pins the limit from both
    // sides. Names are compared without regard to case: "scratch" collides with "Scratch" of
    // logical drive 1, and "DATA1" is refused although "Data1" is the name of the very drive being
    // renamed.
    runConfigCases({
        {line("SETNAME", {"1", "LOGICALDRIVE", "0", "Archive"}), f, 0, {}, ""},
        {line("SETNAME", {"1", "LOGICALDRIVE", "0", "ABCDEFGHIJKLMNOPQ"}), f, 3, {},
         "Logical device name must be no more than 16 characters"},
        {line("SETNAME", {"1", "LOGICALDRIVE", "0", "ABCDEFGHIJKLMNOP"}), f, 0, {}, ""},
        {line("SETNAME", {"1", "LOGICALDRIVE", "0", "scratch"}), f, 3, {},
         "There exists another logical device with that name."},
        {line("SETNAME", {"1", "LOGICALDRIVE", "0", "DATA1"}), f, 3, {},
         "There exists another logical device with that name."},
        {line("SETNAME", {"1", "LOGICALDRIVE", "0", "   "}), f, 3, {}, "Logical device name cannot be blank."},
        {line("SETNAME", {"1", "LOGICALDRIVE", "0", "bad\tname"}), f, 3, {},
         "One or more characters in the logical device name is invalid."},
        {line("SETNAME", {"1", "LOGICALDRIVE", "0", "Archive", "extra"}), f, 3, {}, ""},
        {line("SETNAME", {"1", "LOGICALDRIVE", "0"}), f, 3, {}, ""},
        {line("SETNAME", {"1", "ARRAY", "0", "Archive"}), f, 3, {}, ""},
        {line("SETNAME", {"9", "LOGICALDRIVE", "0", "Archive"}), f, 6, {}, ""},
        {line("SETNAME", {"1", "LOGICALDRIVE", "7", "Archive"}), f, 2, {}, "Logical device does not exist."},
        {line("SETNAME", {"1", "LOGICALDRIVE", "1", "Archive"}), first([](ConfigTree& t) { t.logicalDrive1State = 1; }),
         2, {}, "Setname operation cannot be performed on failed logical device."},
        {line("SETNAME", {"1", "LOGICALDRIVE", "1", "Archive"}), first([](ConfigTree& t) { t.logicalDrive1State = 9; }),
         2, {}, "Reconfiguring logical devices cannot be renamed."},
    });
}

// A task on the logical drive blocks even a change as small as a new name.
TEST(SetNameCommand, ARunningTaskKeepsTheName)
{
    ConfigWorld world;
    // Library addresses count controllers from 0 while the command line counts from 1, so Addr(0)
    // is the controller that the words call "1".
    Addr drive(0);
    drive.setLogicalDriveID(0);
    // Tasks are scripted by address, written as controller:logical drive:channel:device with "-"
    // for a part that is not set. This one is logical drive 0 of controller 0.
    world.script->tasks["0:0:-:-"] = {taskRecord(1, 2, 7, drive)};
    RunResult run = world.run(line("SETNAME", {"1", "LOGICALDRIVE", "0", "Archive"}), configTree({}));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(has(run.err, "There is a task running on the logical device.  Cannot alter the configuration.\n"));
}

// The drives of one command line go to the library as a single set, so one unsuitable drive
// decides for all. Drives behind an HBA connector are the exception: they are dropped with a
// message and the rest goes on.
TEST(UninitCommand, GrammarAndChecks)
{
    ConfigTree f;
    // Drives may be written joined ("0,2") or as two words ("0", "2"), and both forms give the
    // same call. An odd number of separate words leaves a channel without a device and is a
    // grammar error. "0,4" alone empties the set and ends with 2, while "0,2" with "0,4" still
    // uninitializes 0,2 and ends with 0.
    runConfigCases({
        {line("UNINIT", {"1", "0,2", "0,3"}), f, 0, {"uninitializeHardDriveSet 0:-:-:- [0,2 0,3]"}, ""},
        {line("UNINIT", {"1", "0", "2", "0", "3"}), f, 0, {"uninitializeHardDriveSet 0:-:-:- [0,2 0,3]"}, ""},
        {line("UNINIT", {"1", "0", "2", "0"}), f, 3, {}, ""},
        {line("UNINIT", {"1"}), f, 3, {}, ""},
        {line("UNINIT", {"1", "ALL", "0"}), f, 3, {}, ""},
        {line("UNINIT", {"9", "ALL"}), f, 6, {}, ""},
        // The drive behind an HBA connector is left out; the online drives
        // then stop the whole set.
        {line("UNINIT", {"1", "ALL"}), f, 2, {},
         "Uninitialize task can only be performed on a READY or RAW device."},
        {line("UNINIT", {"1", "0,4"}), f, 2, {},
         "Uninitialize task cannot be performed on drives connected to HBA connector.\n"
         "There are no drives scheduled for uninitialization.\n"},
        {line("UNINIT", {"1", "0,2", "0,4"}), f, 0, {"uninitializeHardDriveSet 0:-:-:- [0,2]"},
         "Uninitialize task cannot be performed on drives connected to HBA connector."},
        {line("UNINIT", {"1", "0,9"}), f, 2, {}, "The device specified does not exist."},
        {line("UNINIT", {"1", "0,2"}), second(), 2, {}, "The requested feature is not supported on this controller."},
        {line("UNINIT", {"1", "0,2"}), first([](ConfigTree& t) { t.hbaFeature = false; }), 2, {},
         "The requested feature is not supported on this controller."},
        {line("UNINIT", {"1", "0,2"}), first([](ConfigTree& t) { t.hbaMode = true; }), 2, {},
         "Uninitialize task is not allowed on HBA Connector."},
    });
}

// The array's type text decides which actions are allowed: SPLITWITHBACKUP takes a plain "Data"
// array, REMIRROR and ROLLBACK need a primary, and ACTIVATEBACKUP is shown working on an orphaned
// backup. The command must check this itself, since no refused row reaches the library.
TEST(SplitMirrorCommand, ActionsAndArrayTypes)
{
    const ConfigTree primary = second([](ConfigTree& t) { t.arrayType = "Split Mirror Set Primary"; });
    const ConfigTree backup = second([](ConfigTree& t) { t.arrayType = "Split Mirror Set Backup"; });
    const ConfigTree orphan = second([](ConfigTree& t) { t.arrayType = "Split Mirror Set Backup Orphan"; });
    // The space before the line end is part of the printed text: the command puts one after each
    // type it names. ACTIVATEBACKUP allows two types, so its refusal lists both in a row with only
    // a space between them.
    const char* primaryOnly = "The featured operation is supported only on array of type Split Mirror Set Primary \n";
    // In the expected calls "/0" is the array and the last number is the action: 0 for
    // SPLITWITHBACKUP, 1 for REMIRROR, 2 for ROLLBACK and 3 for ACTIVATEBACKUP. The action words
    // are accepted in any case, as "remirror" and "Rollback" show.
    runConfigCases({
        {line("SPLITMIRROR", {"1", "ARRAY", "0", "SPLITWITHBACKUP"}), second(), 0, {"splitMirrorBackup 0:-:-:-/0 0"}, ""},
        {line("SPLITMIRROR", {"1", "ARRAY", "0", "remirror"}), primary, 0, {"splitMirrorBackup 0:-:-:-/0 1"}, ""},
        {line("SPLITMIRROR", {"1", "ARRAY", "0", "Rollback"}), primary, 0, {"splitMirrorBackup 0:-:-:-/0 2"}, ""},
        {line("SPLITMIRROR", {"1", "ARRAY", "0", "ACTIVATEBACKUP"}), orphan, 0, {"splitMirrorBackup 0:-:-:-/0 3"}, ""},
        {line("SPLITMIRROR", {"1", "ARRAY", "0", "REMIRROR"}), second(), 2, {}, primaryOnly},
        {line("SPLITMIRROR", {"1", "ARRAY", "0", "ROLLBACK"}), backup, 2, {}, primaryOnly},
        {line("SPLITMIRROR", {"1", "ARRAY", "0", "ACTIVATEBACKUP"}), backup, 2, {},
         "The featured operation is supported only on array of type Split Mirror Set Primary Split Mirror Set Backup "
         "Orphan \n"},
        {line("SPLITMIRROR", {"1", "ARRAY", "0", "SPLIT"}), second(), 3, {}, ""},
        {line("SPLITMIRROR", {"1", "ARRAY", "0", "REMIRROR", "now"}), primary, 3, {}, ""},
        {line("SPLITMIRROR", {"1", "ARRAY", "0"}), second(), 3, {}, ""},
        {line("SPLITMIRROR", {"1", "ARRAY", "4", "REMIRROR"}), second(), 2, {}, "Array number 4 does not exist\n"},
        {line("SPLITMIRROR", {"1", "ARRAY", "0", "REMIRROR"}), ConfigTree{}, 2, {},
         "The requested feature is not supported on this controller."},
        {line("SPLITMIRROR", {"9", "ARRAY", "0", "REMIRROR"}), second(), 6, {}, ""},
    });
}

// The number typed by the user is not the number the library gets: SPARETYPE 1 is sent as 2 and
// SPARETYPE 2 as 4. Passing the typed value straight through would fail the first row.
TEST(SetArrayParamCommand, SpareTypesAndConsolidation)
{
    // A request for the current mode is refused before any call, by comparing the array's mode
    // text: 1 against "Dedicated" and 2 against "Auto Replace". "Global" matches neither, so from
    // there type 1 is sent. Without a spare on the array there is nothing to switch, and the
    // command ends with 2.
    runConfigCases({
        {line("SETARRAYPARAM", {"1", "0", "SPARETYPE", "2"}), second(), 0, {"setSpareType 0:-:-:-/0 4"}, ""},
        {line("SETARRAYPARAM", {"1", "0", "SPARETYPE", "1"}), second(), 2, {},
         "The spare type for array 0 is already set to Dedicated mode\n"},
        {line("SETARRAYPARAM", {"1", "0", "SPARETYPE", "2"}), second([](ConfigTree& t) { t.spareMode = "Auto Replace"; }),
         2, {}, "The spare type for array 0 is already set to Auto Replace mode\n"},
        {line("SETARRAYPARAM", {"1", "0", "sparetype", "1"}), second([](ConfigTree& t) { t.spareMode = "Global"; }), 0,
         {"setSpareType 0:-:-:-/0 2"}, ""},
        {line("SETARRAYPARAM", {"1", "0", "SPARETYPE", "2"}), second([](ConfigTree& t) { t.arraySpare = false; }), 2, {},
         "Operation is not supported as no hotspares present for this array. \n"},
        {line("SETARRAYPARAM", {"1", "0", "CONSOLIDATESPACE"}), second(), 0, {"consolidateSpace 0:-:-:-/0"}, ""},
        {line("SETARRAYPARAM", {"1", "0", "CONSOLIDATESPACE"}), second(), 1, {"consolidateSpace 0:-:-:-/0"}, "",
         {{"consolidateSpace", failure(-1)}}},
        {line("SETARRAYPARAM", {"1", "0", "SPARETYPE", "3"}), second(), 3, {}, ""},
        {line("SETARRAYPARAM", {"1", "0", "SPARETYPE"}), second(), 3, {}, ""},
        {line("SETARRAYPARAM", {"1", "0", "CONSOLIDATESPACE", "now"}), second(), 3, {}, ""},
        {line("SETARRAYPARAM", {"1", "0"}), second(), 3, {}, ""},
        {line("SETARRAYPARAM", {"9", "0", "CONSOLIDATESPACE"}), second(), 6, {}, ""},
        {line("SETARRAYPARAM", {"1", "3", "CONSOLIDATESPACE"}), second(), 2, {}, "The array ID specified does not exist.\n"},
        {line("SETARRAYPARAM", {"1", "0", "CONSOLIDATESPACE"}), ConfigTree{}, 2, {},
         "Command not supported for this controller\n"},
    });
}

// The recorded call shows only the address and SET or CLEAR; the script keeps the password in a
// field of its own, which the next test reads.
TEST(AtaPasswordCommand, GrammarAndChecks)
{
    ConfigTree f;
    // Missing targets have codes of their own here: an unknown controller ends with 2 instead of
    // 6, and an unknown drive with 4. The drive must be two words, so "0,7" is a grammar error.
    // Drive 0,2 exists but is refused, because of the drives in the tree only 0,7 is SATA with ATA
    // security.
    runConfigCases({
        {line("ATAPASSWORD", {"1", "SET", "pw", "0", "7"}), f, 0, {"configureATAPassword 0:-:0:7 SET"},
         "Setting the ATA security password on the SATA harddrive \n"},
        {line("ATAPASSWORD", {"1", "clear", "pw", "0", "7"}), f, 0, {"configureATAPassword 0:-:0:7 CLEAR"},
         "Clearing the ATA security password on the SATA harddrive\n"},
        // A mistyped SET is no CLEAR.
        {line("ATAPASSWORD", {"1", "SETT", "pw", "0", "7"}), f, 3, {}, ""},
        {line("ATAPASSWORD", {"1", "SET", "pw", "0,7"}), f, 3, {}, ""},
        {line("ATAPASSWORD", {"1", "SET", "pw", "0", "7", "more"}), f, 3, {}, ""},
        {line("ATAPASSWORD", {"x", "SET", "pw", "0", "7"}), f, 3, {}, ""},
        {line("ATAPASSWORD", {"1", "SET", "pw", "0", "2"}), f, 2, {},
         "The requested feature is not supported on this device.\n"},
        {line("ATAPASSWORD", {"1", "SET", "pw", "0", "9"}), f, 4, {}, ""},
        {line("ATAPASSWORD", {"9", "SET", "pw", "0", "7"}), f, 2, {}, "The device specified does not exist.\n"},
    });
}

// Follows one distinctive password through each place it could surface: the library call, the
// argument words, both output streams and the event log.
TEST(AtaPasswordCommand, ThePasswordReachesTheLibraryAndNothingElse)
{
    ConfigWorld world;
    // Must come before the run, so that the event log read at the end covers it.
    world.startLogs();
    // The trailing "echo" is accepted, unlike "more" in the table above.
    RunResult run = world.run(line("ATAPASSWORD", {"1", "SET", "Secr3t-pw", "0", "7", "echo"}), configTree({}));
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(world.script->password, "Secr3t-pw");
    // Word 4 is the password: one word comes before the command, then follow ATAPASSWORD, "1" and
    // "SET". It is overwritten in place, one asterisk for each of its nine characters, so the
    // number of words and their lengths stay as they were.
    EXPECT_EQ(world.arguments[4], "*********") << "the argument vector keeps no readable copy";
    // Both streams are joined so that one search covers ordinary output and error messages.
    EXPECT_FALSE(has(run.out + run.err, "Secr3t"));
    for (const std::string& entry : world.eventLog())
        EXPECT_FALSE(has(entry, "Secr3t")) << entry;

    // Refused lines scrub the word too.
    ConfigWorld refused;
    // "SETT" fails the grammar, so the library is never asked. The word must be overwritten on
    // this path too, which means the scrubbing cannot wait until the arguments have been accepted.
    refused.run(line("ATAPASSWORD", {"1", "SETT", "Secr3t-pw", "0", "7"}), configTree({}));
    EXPECT_EQ(refused.arguments[4], "*********");
}

// The check looks at tasks of the physical drive itself, not at those of a logical drive.
TEST(AtaPasswordCommand, ARunningTaskOnTheDriveRefuses)
{
    ConfigWorld world;
    Addr drive(0);
    drive.setChannelID(0);
    drive.setDeviceID(7);
    // The logical drive part of the key is "-", because the task is scripted for channel 0, device
    // 7 alone. This has to be the address the command asks about, or the task would go unnoticed.
    world.script->tasks["0:-:0:7"] = {taskRecord(5, 2, 9, drive)};
    RunResult run = world.run(line("ATAPASSWORD", {"1", "SET", "pw", "0", "7"}), configTree({}));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(has(run.out, "Task is running on physical device 7. Veldran cannot perform specified task on this device.\n"));
    // The refusal must come before the password is sent, so no change may be on record.
    EXPECT_TRUE(world.changes().empty());
}

// Each recorded call holds the drive, then 0 to start or 1 to stop, then a time. First-family
// controllers get the time 0; on the second family it is the value given with TIME, or 86400 when
// a logical drive or an array blinks until stopped.
TEST(IdentifyCommand, TargetsTimesAndModes)
{
    ConfigTree f;
    // Printed when START leaves drives blinking with no end. The space before the line end belongs
    // to the text.
    const char* untilStop = "WARNING: The device(s) will be blinking until STOP command is issued. \n";
    // Joined and split drive forms may be mixed in one line, as "0,2", "0", "5" shows. STOP wins
    // over a time: TIME 30 STOP is sent as "1 0", while START with STOP is a grammar error.
    // Logical drive 1 lies on 0,0 only, so the first family blinks that one drive; the second
    // family blinks the whole array and so adds 0,1. "all" is one call for the controller, not one
    // for each drive.
    runConfigCases({
        {line("IDENTIFY", {"1", "DEVICE", "0,2", "0", "5", "START"}), f, 0,
         {"identifyDevice 0:-:0:2 0 0", "identifyDevice 0:-:0:5 0 0"}, untilStop},
        {line("IDENTIFY", {"1", "DEVICE", "0", "2", "STOP"}), f, 0, {"identifyDevice 0:-:0:2 1 0"}, ""},
        {line("IDENTIFY", {"1", "DEVICE", "0", "0", "START", "STOP"}), f, 3, {}, ""},
        {line("IDENTIFY", {"1", "DEVICE", "0", "0", "LATER"}), f, 3, {}, ""},
        {line("IDENTIFY", {"1", "DEVICE", "0", "0", "TIME", "30"}), f, 3, {}, ""},
        {line("IDENTIFY", {"1", "DEVICE", "0,0", "0,1", "TIME", "30"}), second(), 0,
         {"identifyDevice 0:-:0:0 0 30", "identifyDevice 0:-:0:1 0 30"}, ""},
        {line("IDENTIFY", {"1", "DEVICE", "0,0", "TIME"}), second(), 3, {}, ""},
        {line("IDENTIFY", {"1", "DEVICE", "0,0", "TIME", "30", "STOP"}), second(), 0, {"identifyDevice 0:-:0:0 1 0"}, ""},
        // The raw drive stops the command; the drive before it blinks.
        {line("IDENTIFY", {"1", "DEVICE", "0,2", "0,3", "START"}), f, 2, {"identifyDevice 0:-:0:2 0 0"},
         "This command is not supported on device connected to a connector in HBA mode.\n"},
        {line("IDENTIFY", {"1", "DEVICE", "0,9", "START"}), f, 2, {}, "The device specified does not exist.\n"},
        {line("IDENTIFY", {"1", "LOGICALDRIVE", "1", "START"}), f, 0, {"identifyDevice 0:-:0:0 0 0"}, untilStop},
        {line("IDENTIFY", {"1", "LOGICALDRIVE", "1", "START"}), first([](ConfigTree& t) { t.logicalDrive1State = 1; }), 0,
         {"identifyDevice 0:-:0:0 0 0"},
         "Logical device is in failed state. Identify command will not blink the drive(s) which are missing.\n"},
        {line("IDENTIFY", {"1", "LOGICALDRIVE", "5", "START"}), f, 2, {}, "Logical device 5 does not exist.\n"},
        // A second-family controller blinks the drives of the array, until
        // stopped.
        {line("IDENTIFY", {"1", "LOGICALDRIVE", "1", "START"}), second(), 0,
         {"identifyDevice 0:-:0:0 0 86400", "identifyDevice 0:-:0:1 0 86400"}, untilStop},
        {line("IDENTIFY", {"1", "ARRAY", "0", "START"}), second(), 0,
         {"identifyDevice 0:-:0:0 0 86400", "identifyDevice 0:-:0:1 0 86400"}, ""},
        {line("IDENTIFY", {"1", "ARRAY", "0", "START"}), f, 2, {}, "Array number 0 does not exist\n"},
        {line("IDENTIFY", {"1", "ARRAY"}), f, 3, {}, ""},
        {line("IDENTIFY", {"1", "TEMBRA", "START"}), f, 0, {"identifyDevice 0:-:0:8 0 0"}, ""},
        {line("IDENTIFY", {"1", "TEMBRA", "START"}), first([](ConfigTree& t) { t.tembra = false; }), 2, {},
         "Tembra volume not found\n"},
        {line("IDENTIFY", {"1", "all", "STOP"}), f, 0, {"identifyDevice 0:-:-:- 1 0"}, ""},
        {line("IDENTIFY", {"1", "EVERYTHING"}), f, 3, {}, ""},
        {line("IDENTIFY", {"9", "all", "STOP"}), f, 6, {}, ""},
        {line("IDENTIFY", {"1", "DEVICE", "0,2", "START"}), first([](ConfigTree& t) { t.rawBlink = false; }), 0,
         {"identifyDevice 0:-:0:2 0 0"}, "Only devices managed by an enclosure processor may be identified\n"},
        {line("IDENTIFY", {"1", "DEVICE", "0,2", "START"}), f, 1, {"identifyDevice 0:-:0:2 0 0"},
         "One or more devices could not be identified.\n", {{"identifyDevice", failure(-1)}}},
        // A drive that did not blink stays the result after one that did.
        {line("IDENTIFY", {"1", "DEVICE", "0,2", "0,5", "START"}), f, 1,
         {"identifyDevice 0:-:0:2 0 0", "identifyDevice 0:-:0:5 0 0"}, "One or more devices could not be identified.\n",
         {{"identifyDevice 0:-:0:2 0 0", failure(-1)}}},
    });
}

// With no mode word the command starts the blinking, waits for a key and then stops it itself.
TEST(IdentifyCommand, WithoutAModeTheBlinkingStopsAtAKeyPress)
{
    Terminal terminal;
    ASSERT_TRUE(terminal.ready());
    // The key is queued before the run, which would otherwise wait for it without end.
    ASSERT_TRUE(terminal.type("x"));
    ConfigWorld world;
    RunResult run = world.run(line("IDENTIFY", {"1", "DEVICE", "0,2"}), configTree({}));
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(has(run.out, "The specified device(s) is/are blinking.\nPress any key to stop the blinking.\n"));
    // The second call must repeat the address of the first with the stop option; without it the
    // drive would go on blinking after the command has ended.
    const std::vector<std::string> expected = {"identifyDevice 0:-:0:2 0 0", "identifyDevice 0:-:0:2 1 0"};
    EXPECT_EQ(world.changes(), expected);
}

// RESCAN with "all" is more lenient than with a number: a further word such as "whatever" is
// ignored, while "later" after a controller number is a grammar error.
TEST(RescanCommand, OneAllAndStatus)
{
    ConfigTree f;
    // A controller whose rescan is already running. Asked for by number it is refused with 2;
    // under "all" it is skipped without a call and the command still ends with 0.
    const ConfigTree busy = first([](ConfigTree& t) { t.rescanning = true; });
    const char* started = " Rescan started in the background and can take upto 10 mins to complete.\n";
    // "status" only reads the state and makes no library call. In the row with two controllers the
    // result is scripted for the first address alone, so the second call succeeds, yet the command
    // must still end with 1.
    runConfigCases({
        {line("RESCAN", {"1"}), f, 0, {"syncRescan 0:-:-:-"}, started},
        {line("RESCAN", {"1", "force"}), f, 0, {"syncRescan 0:-:-:-"}, started},
        {line("RESCAN", {"all"}), f, 0, {"syncRescan 0:-:-:-"}, started},
        {line("RESCAN", {"all", "whatever"}), f, 0, {"syncRescan 0:-:-:-"}, started},
        // The help's own example, and the word in any case.
        {line("RESCAN", {"ALL"}), f, 0, {"syncRescan 0:-:-:-"}, started},
        {line("RESCAN", {"All", "nologs"}), f, 0, {"syncRescan 0:-:-:-"}, started},
        {line("RESCAN", {"ALLX"}), f, 3, {}, ""},
        {line("RESCAN", {"1", "status"}), f, 0, {}, "Rescan is not in progress.\n"},
        {line("RESCAN", {"1", "status"}), busy, 0, {}, "Rescan is in progress.\n"},
        {line("RESCAN", {"1"}), busy, 2, {}, "\n A rescan is already in progress. "},
        {line("RESCAN", {"all"}), busy, 0, {}, ""},
        // Both controllers are asked; the first one's failure stays the
        // result.
        {line("RESCAN", {"all"}), first([](ConfigTree& t) { t.twoControllers = true; }), 1,
         {"syncRescan 0:-:-:-", "syncRescan 1:-:-:-"}, "", {{"syncRescan 0:-:-:-", failure(-1)}}},
        {line("RESCAN", {"1", "later"}), f, 3, {}, ""},
        {line("RESCAN", {"1", "force", "now"}), f, 3, {}, ""},
        {line("RESCAN", {"9"}), f, 6, {}, ""},
    });
}

// The second family resets with a single library call. The first family has no such call in its
// rows: the command takes the configuration apart step by step, and the order of the steps is
// checked.
TEST(SetConfigCommand, ResetSequencesOfBothFamilies)
{
    ConfigTree f;
    // Power settings are zeroed first, then the logical drives go, then the drives are treated one
    // by one in channel order. Each kind has its own call: the members 0,0 and 0,1 and the failed
    // 0,6 change state, the spare 0,5 is removed as a spare, and 0,8 leaves the SSD cache pool.
    // The ready and raw drives 0,2, 0,3, 0,4 and 0,7 are left alone.
    const std::vector<std::string> firstFamilyReset = {
        "setPMControllerStayAwakePeriod 0:-:-:- 0 0 0 0",
        "setPMControllerSpinupLimits 0:-:-:- 0 0",
        "deleteLogicalDrive 0:0:-:-",
        "deleteLogicalDrive 0:1:-:-",
        "deleteLogicalDrive 0:3:-:-",
        "setDeviceState 0:-:0:0",
        "setDeviceState 0:-:0:1",
        "deleteHotSpare 0:-:0:5",
        "setDeviceState 0:-:0:6",
        "removeDriveFromTembraPool 0:-:0:8",
    };
    // The same full list, because a tolerated deletion status must not shorten the sequence. Every
    // deletion in that row returns status 17, and all later steps still run.
    std::vector<std::string> tolerated = firstFamilyReset;
    // A failure stops the sequence at the failing call, which is itself still recorded. Deletion
    // status 3 leaves three calls: two power settings and the first deletion. A failing
    // setDeviceState leaves six, ending at drive 0,0. The preserved cache is different: failing to
    // clear it is only reported, and the reset runs to its end with 0.
    runConfigCases({
        {line("SETCONFIG", {"1", "DEFAULT"}), f, 0, firstFamilyReset, ""},
        {line("SETCONFIG", {"1", "default"}), second(), 0, {"setConfigurationToDefault 0:-:-:-"}, ""},
        {line("SETCONFIG", {"1", "DEFAULT"}), second(), 1, {"setConfigurationToDefault 0:-:-:-"}, "",
         {{"setConfigurationToDefault", failure(-1)}}},
        // Statuses 11 and 17 of a deletion are no failure; others stop.
        {line("SETCONFIG", {"1", "DEFAULT"}), f, 0, tolerated, "", {{"deleteLogicalDrive", failure(-5, 17)}}},
        {line("SETCONFIG", {"1", "DEFAULT"}), f, 1,
         {firstFamilyReset[0], firstFamilyReset[1], firstFamilyReset[2]}, "", {{"deleteLogicalDrive", failure(-5, 3)}}},
        {line("SETCONFIG", {"1", "DEFAULT"}), f, 1,
         {firstFamilyReset[0], firstFamilyReset[1], firstFamilyReset[2], firstFamilyReset[3], firstFamilyReset[4],
          firstFamilyReset[5]},
         "", {{"setDeviceState", failure(-1)}}},
        {line("SETCONFIG", {"1", "DEFAULT", "now"}), f, 3, {}, ""},
        {line("SETCONFIG", {"1", "DEFAULTS"}), f, 3, {}, ""},
        {line("SETCONFIG", {"9", "DEFAULT"}), f, 6, {}, ""},
        // The preserved cache of logical drive 1 is offered for clearing;
        // the back end's base cannot clear it.
        {line("SETCONFIG", {"1", "DEFAULT"}), first([](ConfigTree& t) { t.preservedCache = true; }), 0, firstFamilyReset,
         "Clearing controller cache for logical drive 1 : Failed\n"},
    });
}

// Covers the other side of the reset tables, which all run with "noprompt".
TEST(SetConfigCommand, DecliningLeavesEverythingUntouched)
{
    Terminal terminal;
    ASSERT_TRUE(terminal.ready());
    // A bare Enter must count as no, so that data is lost only on an explicit yes.
    ASSERT_TRUE(terminal.type("\n"));
    ConfigWorld world;
    // Built with asking(), since line() would add "noprompt" and the question would not come up.
    RunResult run = world.run(asking("SETCONFIG", {"1", "DEFAULT"}), configTree({}));
    EXPECT_EQ(run.exitCode, 2) << run.out << run.err;
    // The warning is looked for on the terminal and not in the captured output, because that is
    // where the question is asked.
    EXPECT_TRUE(has(terminal.shown(), "WARNING: All data and partitions on all configured logical devices will be lost!"));
    // Not even the power settings, the first step of the reset, may be touched before the answer.
    EXPECT_TRUE(world.changes().empty());
}

// Setting a boot type belongs to the second family and ENABLE, which picks the boot controller, is
// shown on the first. The grammar is checked before the family: a line without TYPE ends with 3
// even on a controller that would refuse the command with 2.
TEST(SetBootCommand, LogicalDrivesDevicesAndTheBootController)
{
    ConfigTree f;
    // Boot type 2 is secondary, set on both logical drive 0 and drive 0,2, so one tree serves the
    // rows of either target.
    const ConfigTree secondary = second([](ConfigTree& t) { t.bootType = 2; });
    const char* already = "The selected device is already set to the requested boot type. \n";
    // For a logical drive the call ends with the bootable flag and the type: 1 is primary and 3 is
    // none. Taking the boot type away is therefore also sent with the flag set, as "1 3". Asking
    // for the type already held is refused. Another drive being the primary boot volume is no
    // obstacle: the notice is printed and the call still made.
    runConfigCases({
        {line("SETBOOT", {"1", "LOGICALDRIVE", "0", "TYPE", "primary"}), second(), 0,
         {"setLogicalDriveBootable 0:0:-:- 1 1"}, ""},
        {line("SETBOOT", {"1", "LOGICALDRIVE", "0", "TYPE", "secondary"}), secondary, 2, {}, already},
        {line("SETBOOT", {"1", "LOGICALDRIVE", "0", "TYPE", "None"}), secondary, 0, {"setLogicalDriveBootable 0:0:-:- 1 3"},
         "The selected device is already set to boot type Secondary."},
        {line("SETBOOT", {"1", "LOGICALDRIVE", "0", "TYPE", "primary"}), second([](ConfigTree& t) { t.bootType = 1; }), 2,
         {}, already},
        {line("SETBOOT", {"1", "LOGICALDRIVE", "1", "TYPE", "primary"}),
         second([](ConfigTree& t) { t.logicalDrive1State = 3; }), 2, {}, "The logical device must be in the optimal state.\n"},
        {line("SETBOOT", {"1", "LOGICALDRIVE", "9", "TYPE", "primary"}), second(), 2, {}, "Logical device 9 does not exist.\n"},
        {line("SETBOOT", {"1", "LOGICALDRIVE", "0", "TYPE", "primary"}), f, 2, {}, "Command not supported for this controller"},
        {line("SETBOOT", {"1", "LOGICALDRIVE", "0"}), f, 3, {}, ""},
        {line("SETBOOT", {"1", "LOGICALDRIVE", "0", "TYPE", "first"}), second(), 3, {}, ""},
        {line("SETBOOT", {"1", "LOGICALDRIVE", "0", "TYPE", "primary", "now"}), second(), 3, {}, ""},
        {line("SETBOOT", {"1", "DEVICE", "0", "2", "TYPE", "primary"}), second(), 0, {"setHardDriveBootable 0:-:0:2 1"}, ""},
        {line("SETBOOT", {"1", "DEVICE", "0", "2", "TYPE", "secondary"}), secondary, 2, {}, already},
        {line("SETBOOT", {"1", "DEVICE", "0", "2", "TYPE", "primary"}),
         second([](ConfigTree& t) { t.primaryVolume = "Data1"; }), 0, {"setHardDriveBootable 0:-:0:2 1"},
         "The boot type Primary is already set for Data1. Setting this device as boot device will overwrite the existing "
         "setting. \n"},
        {line("SETBOOT", {"1", "DEVICE", "0", "2", "TYPE", "primary"}), second([](ConfigTree& t) { t.connectorMode = 2; }),
         2, {}, "This operation is supported as the device 2 is not connected to HBA or Mixed Mode(Ostquin) connector. \n"},
        {line("SETBOOT", {"1", "DEVICE", "0", "0", "TYPE", "primary"}), second(), 2, {},
         "The selected physical device is part of a logical device or assigned as spare. The requested task cannot be "
         "initiated."},
        {line("SETBOOT", {"1", "DEVICE", "0", "6", "TYPE", "primary"}), second(), 2, {},
         "The selected device can not be made bootable.\n"},
        {line("SETBOOT", {"1", "DEVICE", "0", "9", "TYPE", "primary"}), second(), 2, {}, "The device specified does not exist.\n"},
        {line("SETBOOT", {"1", "DEVICE", "0", "2", "TYPE", "primary"}), f, 2, {},
         "The requested feature is not supported on this controller.\n"},
        {line("SETBOOT", {"1", "DEVICE", "0"}), second(), 3, {}, ""},
        {line("SETBOOT", {"1", "ENABLE"}), f, 0, {"setBootController 0:-:-:-"}, ""},
        {line("SETBOOT", {"1", "ENABLE"}), first([](ConfigTree& t) { t.bootController = true; }), 2, {},
         "The selected controller is already a boot controller.\n"},
        {line("SETBOOT", {"1", "ENABLE", "now"}), f, 3, {}, ""},
        {line("SETBOOT", {"9", "ENABLE"}), f, 6, {}, ""},
    });
}

// The notice about overwriting must not take a placeholder for the name of a volume.
TEST(SetBootCommand, NoOverwriteNoticeWithoutABootVolume)
{
    // Three texts that all mean there is no primary boot volume. Each gets a world of its own, so
    // one run's record and script cannot affect the next.
    for (const char* none : {"None", "NA", "Not Applicable"}) {
        ConfigWorld world;
        // The lambda copies the pointer, and the tree keeps only that pointer. The texts are
        // string literals, so they outlive the run.
        RunResult run = world.run(line("SETBOOT", {"1", "DEVICE", "0", "2", "TYPE", "primary"}),
                                  configTree(second([none](ConfigTree& t) { t.primaryVolume = none; })));
        EXPECT_EQ(run.exitCode, 0) << none;
        EXPECT_FALSE(has(run.out, "is already set for")) << none << "\n" << run.out;
    }
}

// The counterpart of SETBOOT's boot types: these settings are for the first family, and a
// second-family controller refuses even CLEAR.
TEST(BootDeviceCommand, SetClearSwapAndDisplay)
{
    ConfigTree f;
    // CLEAR sends a name made of F digits only, in place of a drive's name. A logical drive is not
    // marked as bootable but swapped by containerSwapDrives, hence the advice to check the order
    // afterwards. The failing row gives only the call's name, which is enough because expected
    // calls are matched from their start. Drive 0,0 is refused as a member of logical drives, and
    // functional mode 3 rules out physical drives altogether.
    runConfigCases({
        {line("BOOTDEVICE", {"1", "DEVICE", "CLEAR"}), f, 0, {"invokeSetBootDevice FFFFFFFFFFFFFFFF"}, ""},
        // The four low bytes of each half of the name, least significant
        // first.
        {line("BOOTDEVICE", {"1", "DEVICE", "0", "2"}), f, 0, {"invokeSetBootDevice 5000C5020000AB12"}, ""},
        {line("BOOTDEVICE", {"1", "DEVICE", "0", "2"}), f, 1, {"invokeSetBootDevice"}, "",
         {{"invokeSetBootDevice", failure(-1)}}},
        {line("BOOTDEVICE", {"1", "DEVICE", "0,2"}), f, 3, {}, ""},
        {line("BOOTDEVICE", {"1", "DEVICE", "0", "2", "3"}), f, 3, {}, ""},
        {line("BOOTDEVICE", {"1", "DEVICE", "0", "0"}), f, 2, {},
         "The device specified is not available as a bootable hard drive.\n"},
        {line("BOOTDEVICE", {"1", "DEVICE", "0", "9"}), f, 2, {}, "The device specified does not exist.\n"},
        {line("BOOTDEVICE", {"1", "DEVICE", "0", "2"}), first([](ConfigTree& t) { t.functionalMode = 3; }), 2, {},
         "Unable to specify Physical drive as boot device in RAID (Hide RAW) Mode.\n"},
        {line("BOOTDEVICE", {"1", "LOGICALDRIVE", "1"}), f, 0, {"containerSwapDrives 0:1:-:-"},
         "The logical device has been swapped.\nYou should verify the logical drive ordering using GETCONFIG.\n"},
        {line("BOOTDEVICE", {"1", "LOGICALDRIVE", "1"}), f, 1, {"containerSwapDrives 0:1:-:-"},
         "The logical device could not be swapped.\n", {{"containerSwapDrives", failure(-1)}}},
        {line("BOOTDEVICE", {"1", "LOGICALDRIVE", "7"}), f, 2, {}, "Logical device 7 does not exist.\n"},
        {line("BOOTDEVICE", {"1", "LOGICALDRIVE", "1", "2"}), f, 3, {}, ""},
        {line("BOOTDEVICE", {"1", "DISPLAYBOOTDEVICE"}), f, 0, {}, "Logical Device Number 0"},
        {line("BOOTDEVICE", {"1", "PRIMARY"}), f, 3, {}, ""},
        {line("BOOTDEVICE", {"1"}), f, 3, {}, ""},
        {line("BOOTDEVICE", {"9", "DISPLAYBOOTDEVICE"}), f, 6, {}, ""},
        {line("BOOTDEVICE", {"1", "DEVICE", "CLEAR"}), second(), 2, {},
         "The requested feature is not supported on this controller.\n"},
    });
}

// BACKUP saves only a healthy configuration: a degraded logical drive, a failed drive or a bad
// controller status each end it with 2 before the image is asked for.
TEST(BackupCommand, ArgumentsChecksAndTheImageFile)
{
    TestSupport::ScratchDir scratch;
    const std::string path = scratch.path("grove-backup.bin");
    // The folder is never created, so opening the file fails whatever rights the test runs with.
    const std::string noFolder = scratch.path("no-such-folder/image.bin");
    // The row below holds only a pointer to this text, so the string has to live until the table
    // has run.
    const std::string cannotOpen = "Cannot open \"" + noFolder + "\".\n";
    // The default tree has the failed drive 0,6, which alone makes BACKUP refuse. Rows that are
    // meant to get further need this tree, and the row with ConfigTree{} shows the refusal.
    const ConfigTree healthy = first([](ConfigTree& t) { t.failedDrive = false; });
    // The last two rows fix the order: the image is read from the controller first and the file
    // opened afterwards. So a path that cannot be opened still shows the library call, and a
    // failed read leaves no file behind.
    runConfigCases({
        {line("BACKUP", {"1"}), healthy, 3, {}, ""},
        {line("BACKUP", {"1", path.c_str(), "extra"}), healthy, 3, {}, ""},
        {line("BACKUP", {"9", path.c_str()}), healthy, 6, {}, ""},
        {line("BACKUP", {"1", path.c_str()}), second(), 2, {}, "The requested feature is not supported on this controller.\n"},
        {line("BACKUP", {"1", path.c_str()}), first([](ConfigTree& t) { t.logicalDrive1State = 3; }), 2, {},
         "Logical device 1 status: Degraded.\n"},
        {line("BACKUP", {"1", path.c_str()}), ConfigTree{}, 2, {}, "Physical device 0,6 status: Failed.\n"},
        {line("BACKUP", {"1", path.c_str()}), first([](ConfigTree& t) { t.controllerStatus = 1; }), 2, {},
         "The current configuration is not optimal.\n"},
        {line("BACKUP", {"1", path.c_str()}), healthy, 1, {"getControllerConfiguration 0:-:-:-"}, "",
         {{"getControllerConfiguration", failure(-1)}}},
        {line("BACKUP", {"1", noFolder.c_str()}), healthy, 1, {"getControllerConfiguration 0:-:-:-"},
         cannotOpen.c_str()},
    });
    // Each row that used this path failed, so nothing may have been written to it. This has to be
    // checked before the successful run below fills the file.
    EXPECT_TRUE(fileContent(path).empty()) << "no file without an image";

    // The successful backup runs outside the table, because a row can check calls and printed text
    // but not the content of a file.
    ConfigWorld world;
    RunResult run = world.run(line("BACKUP", {"1", path.c_str()}), configTree(healthy));
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    const std::string image = fileContent(path);
    // Fatal on purpose: the lines below index up to byte 131071 and would read past the end of a
    // shorter file.
    ASSERT_EQ(image.size(), 131072u);
    EXPECT_EQ(static_cast<unsigned char>(image[1]), 1);
    // The library numbers the bytes and starts again after 255. Since 131072 is 512 times 256, the
    // last byte is 255, which shows that the image was written to its end.
    EXPECT_EQ(static_cast<unsigned char>(image[131071]), 255);
}

// RESTORE destroys the present configuration before it sends the new one, so the file and the
// controller are checked first and each later step must succeed before the next.
TEST(RestoreCommand, TheImageIsSentOnlyAfterEveryStepSucceeded)
{
    TestSupport::ScratchDir scratch;
    const std::string path = scratch.path("grove-restore.bin");
    const std::string shortPath = scratch.path("grove-restore-short.bin");
    const std::string longPath = scratch.path("grove-restore-long.bin");
    const std::string tooLong = "The file \"" + longPath + "\" is larger than a configuration image (131072 bytes); it is not read.\n";
    const std::string noFolder = scratch.path("no-such-folder/image.bin");
    const std::string cannotOpen = "Cannot open \"" + noFolder + "\"\n";
    // The exact size with one byte less and one byte more on either side, so that both limits are
    // pinned.
    writeImage(path, 131072);
    writeImage(shortPath, 131071);
    writeImage(longPath, 131073);
    ConfigTree f;
    // The controller's own image is read first, as a test that it handles images at all, before
    // anything is deleted. Then the logical drives go, and then the drives that are not ready.
    // Unlike the reset of SETCONFIG this uses setDeviceState throughout, also for the spare 0,5
    // and the cache drive 0,8, and it includes the raw drives 0,3 and 0,4. The ready drives 0,2
    // and 0,7 are left out.
    const std::vector<std::string> cleared = {
        "getControllerConfiguration 0:-:-:-", "deleteLogicalDrive 0:0:-:-", "deleteLogicalDrive 0:1:-:-",
        "deleteLogicalDrive 0:3:-:-",         "setDeviceState 0:-:0:0",     "setDeviceState 0:-:0:1",
        "setDeviceState 0:-:0:3",             "setDeviceState 0:-:0:4",     "setDeviceState 0:-:0:5",
        "setDeviceState 0:-:0:6",             "setDeviceState 0:-:0:8",
    };
    std::vector<std::string> restored = cleared;
    // Holds the source, the length and the first and last bytes. "255..0" is the pattern of the
    // file; the image just read from the controller would show as "0..255", so sending back the
    // wrong buffer would fail here.
    restored.push_back("setControllerConfiguration 0:-:-:- 2 131072 255..0");
    // Rows that fail on the file list no calls at all: its size is settled before the controller
    // is asked for anything. Later failures cut the list at the failing call: two calls for the
    // first deletion, five for the first drive. The default tree has a failed drive, which stops
    // BACKUP but not RESTORE.
    runConfigCases({
        {line("RESTORE", {"1", path.c_str()}), f, 0, restored,
         "Configuration restored.\nThe system must be rebooted for the restored configuration to take effect.\n"},
        // A controller that cannot hand out its image loses nothing.
        {line("RESTORE", {"1", path.c_str()}), f, 1, {"getControllerConfiguration 0:-:-:-"}, "",
         {{"getControllerConfiguration", failure(-1)}}},
        // The first failed deletion ends it: no further change, no image.
        {line("RESTORE", {"1", path.c_str()}), f, 1, {cleared[0], cleared[1]}, "", {{"deleteLogicalDrive", failure(-5, 3)}}},
        {line("RESTORE", {"1", path.c_str()}), f, 1,
         {cleared[0], cleared[1], cleared[2], cleared[3], cleared[4]}, "", {{"setDeviceState", failure(-1)}}},
        {line("RESTORE", {"1", path.c_str()}), f, 1, restored, "", {{"setControllerConfiguration", failure(-1)}}},
        {line("RESTORE", {"1", shortPath.c_str()}), f, 1, {}, "Unable to read the configuration from"},
        // A longer file is no image BACKUP wrote: none of it is sent.
        {line("RESTORE", {"1", longPath.c_str()}), f, 1, {}, tooLong.c_str()},
        {line("RESTORE", {"1", noFolder.c_str()}), f, 1, {}, cannotOpen.c_str()},
        {line("RESTORE", {"1"}), f, 3, {}, ""},
        {line("RESTORE", {"9", path.c_str()}), f, 6, {}, ""},
        {line("RESTORE", {"1", path.c_str()}), second(), 2, {}, "The requested feature is not supported on this controller.\n"},
    });
}

TEST(RestoreCommand, DecliningChangesNothing)
{
    TestSupport::ScratchDir scratch;
    const std::string path = scratch.path("grove-restore-declined.bin");
    // The file has the right size, so only the answer at the prompt can end this run.
    writeImage(path, 131072);
    Terminal terminal;
    ASSERT_TRUE(terminal.ready());
    // An explicit no, where the SETCONFIG test covers the bare Enter.
    ASSERT_TRUE(terminal.type("n\n"));
    ConfigWorld world;
    RunResult run = world.run(asking("RESTORE", {"1", path.c_str()}), configTree({}));
    EXPECT_EQ(run.exitCode, 2) << run.out << run.err;
    // The list also leaves out the reading of the controller's own image, so the question comes
    // before the first library call of the sequence.
    EXPECT_TRUE(world.changes().empty());
}
