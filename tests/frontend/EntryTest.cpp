// The real entry over the simulated kernel: file-name switches, trailing
// option words, the echo and its masking, the early exits, the controller
// classification and the report of each outcome.
#include "tests/frontend/FrontendWorld.h"

#include "frontend/entry/OutcomeReport.h"
#include "frontend/entry/ProgramEntry.h"
#include "frontend/settings/Globals.h"
#include "tests/frontend/TextChecks.h"

#include <gtest/gtest.h>

using namespace FrontendTest;

namespace {

// Returns a builder instead of a tree, so each System that runs it gets its own controller and the
// cases of a table share none. The controller has adapter ID 0, which the command line names as
// controller 1.
TreeBuilder oneController(bool secondFamily = false, int mode = 0)
{
    // The two settings are captured by value because the builder is run long after this call has
    // returned.
    return [secondFamily, mode](System& system) {
        auto* controller = new TestAdapter(0, secondFamily);
        controller->setMode(mode);
        // Mode 2 goes together with the HBA feature flag. The classification test expects
        // controllerMode 3 for such a controller and 4 for one left in mode 0.
        if (mode == 2)
            controller->setFeature(featHBAMode, 1);
        system.addChild(controller);
    };
}

} // namespace

// With no command word the run still counts the controllers, then shows the banner and menu and
// exits with 1. The log's first line is the number of its entries less one: "0" here for a single
// entry, "1" in the next test, where a status entry follows the command line.
TEST(Entry, AloneShowsCountBannerAndMenuAndLogsTheLine)
{
    World world;
    RunResult run = world.run({"veldran"});
    EXPECT_EQ(run.exitCode, 1);
    // rfind with position 0 can match only at the very start, so a result of 0 means that the
    // output begins with this text. The same form is used for prefixes throughout these tests.
    EXPECT_EQ(run.out.rfind("Controllers Found: 0\n\n  | QELM |", 0), 0u) << run.out;
    EXPECT_TRUE(contains(run.out, "  | QELM |  Version 2.00 (B21811)\n"));
    EXPECT_TRUE(contains(run.out, " GETCONFIG               | prints controller information\n"));
    std::vector<std::string> log = world.eventLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "0");
    // The first 26 characters of an entry stand before its text and are skipped, here and in the
    // other log checks. Each word is logged with a space after it, hence the space at the end.
    EXPECT_EQ(log[1].substr(26), "veldran ");
}

// TestSystem builds its whole tree and then deletes each controller whose ID was not asked for.
// The one controller with ID 0 is therefore gone when the count is printed, and the output says 0
// although the builder made one.
TEST(Entry, GetConfigOfAControllerThatIsNotThereGivesSix)
{
    World world;
    RunResult run = world.run({"veldran", "GETCONFIG", "9"}, oneController());
    EXPECT_EQ(run.exitCode, 6);
    // Only the named controller is read, and there is none with that number.
    EXPECT_TRUE(contains(run.out, "Controllers Found: 0\n"));
    EXPECT_TRUE(contains(run.out, "Invalid controller number.\n"));
    std::vector<std::string> log = world.eventLog();
    // Three lines are the counter, the command line and the status. ASSERT stops the test here, so
    // the indexes below stay within the vector.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], "1");
    EXPECT_EQ(log[2].substr(26), "Status: invalid adapter, ReturnCode: 0x6");
}

// Each row breaks one rule of the GETCONFIG arguments: an unknown option, a controller that is no
// number, a number after AD, which takes none, a second number after LD, and a negative LD number.
// The controller exists in all of them, so the result 3 comes from the arguments and not from a
// missing controller, which would give 6.
TEST(Entry, ArgumentErrorsGiveThreeWithTheHelp)
{
    struct Case {
        std::vector<std::string> words;
    } cases[] = {
        {{"veldran", "GETCONFIG", "1", "ZZ"}},
        {{"veldran", "GETCONFIG", "x"}},
        {{"veldran", "GETCONFIG", "1", "AD", "1"}},
        {{"veldran", "GETCONFIG", "1", "LD", "0", "1"}},
        {{"veldran", "GETCONFIG", "1", "LD", "-1"}},
    };
    for (const Case& c : cases) {
        // A new world for each row starts with no event log, so the last entry read below belongs
        // to this row's run.
        World world;
        RunResult run = world.run(c.words, oneController());
        EXPECT_EQ(run.exitCode, 3) << c.words.back();
        EXPECT_TRUE(contains(run.out, "Invalid arguments.\n\n Usage: GETCONFIG <Controller#>"))
            << run.out;
        // back() on an empty vector is undefined, so an empty log has to end the test before the
        // next line.
        ASSERT_FALSE(world.eventLog().empty());
        EXPECT_EQ(world.eventLog().back().substr(26), "Status: invalid arguments, ReturnCode: 0x3");
    }
}

// The option words are recognised only at the end of the line and in a fixed order. In the second
// row nologs is taken off and the log stays absent, but noprompt is then left in place: prompt
// remains 1 and the command rejects the extra argument with 3. The last row shows that case does
// not matter.
TEST(Entry, TrailingWordsAreTakenOffTheEndOnly)
{
    struct Case {
        std::vector<std::string> words;
        int exitCode;
        bool logged;
        int prompt;
    } cases[] = {
        // nologs and noprompt both taken off: the command sees GETCONFIG 1 AL.
        {{"veldran", "GETCONFIG", "1", "AL", "nologs", "noprompt"}, 0, false, 0},
        // noprompt before nologs reaches the command as a fourth argument.
        {{"veldran", "GETCONFIG", "1", "AL", "noprompt", "nologs"}, 3, false, 1},
        // an eventlog without a file is dropped.
        {{"veldran", "GETCONFIG", "1", "eventlog"}, 0, true, 1},
        {{"veldran", "GETCONFIG", "1", "NOPROMPT"}, 0, true, 0},
    };
    for (const Case& c : cases) {
        World world;
        RunResult run = world.run(c.words, oneController());
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out;
        EXPECT_EQ(!world.eventLog().empty(), c.logged);
        // prompt is a global that outlives a run. The first row leaves it at 0 and the second
        // expects 1, so each run has to set it afresh.
        EXPECT_EQ(prompt, c.prompt);
    }
}

// The file named after eventlog takes the place of the default log, and both option words are
// stripped before GETCONFIG sees its arguments, or it would answer 3. The echo is printed ahead of
// all other output and still shows the stripped words.
TEST(Entry, UserEventLogAndEchoTakeTheirWords)
{
    World world;
    // The entry is given the path as the process sees it, below the simulated root. The test later
    // reads the same file by its path inside the simulated kernel, "/tmp-user.log".
    std::string path = world.kernel().root() + "/tmp-user.log";
    RunResult run = world.run({"veldran", "GETCONFIG", "1", "AD", "eventlog", path, "echo"}, oneController());
    EXPECT_EQ(run.exitCode, 0) << run.out;
    std::string echo = "veldran GETCONFIG 1 AD eventlog " + path + " echo \n";
    EXPECT_EQ(run.out.rfind(echo, 0), 0u) << run.out;
    EXPECT_FALSE(world.kernel().exists("/var/log/QelmEvt.log"));
    std::vector<std::string> log = linesOf(world.file("/tmp-user.log"));
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[2].substr(26), "Status: success, ReturnCode: 0x0");
}

// The expected echo of each row serves twice, as the start of the output and as the text of the
// first log entry, so both have to mask the same words. The mask has eight asterisks whatever the
// length of the word. The runs have no controller, and their exit codes are not looked at: only
// what was written matters.
TEST(Entry, PasswordsNeverReachTheEchoOrTheLog)
{
    struct Case {
        std::vector<std::string> words;
        std::string echo;
        std::string secret; // in no output and no log
    } cases[] = {
        {{"veldran", "ATAPASSWORD", "1", "SET", "s3cret", "0", "1", "echo"},
         "veldran ATAPASSWORD 1 SET ******** 0 1 echo ", "s3cret"},
        {{"veldran", "task", "start", "1", "device", "0", "0", "SecureErase", "Erase-pw", "echo"},
         "veldran task start 1 device 0 0 SecureErase ******** echo ", "Erase-pw"},
        // An erase pattern or an option word in the password's place is no
        // password.
        {{"veldran", "TASK", "START", "1", "DEVICE", "0", "4", "secureerase", "PATTERN", "2", "echo"},
         "veldran TASK START 1 DEVICE 0 4 secureerase PATTERN 2 echo ", ""},
        {{"veldran", "TASK", "START", "1", "DEVICE", "0", "4", "secureerase", "noprompt", "echo"},
         "veldran TASK START 1 DEVICE 0 4 secureerase noprompt echo ", ""},
        // Mistyped lines: the password is not where the grammar puts it, so
        // from where it may start every word but the command's own is
        // masked, numbers too.
        {{"veldran", "ATAPASSWORD", "SET", "Qx9TypoAAA1", "0", "6", "noprompt", "echo"},
         "veldran ATAPASSWORD SET ******** ******** ******** noprompt echo ", "Qx9TypoAAA1"},
        {{"veldran", "ATAPASSWORD", "1", "Qx9TypoCCC3", "SET", "0", "6", "echo"},
         "veldran ATAPASSWORD 1 ******** SET ******** ******** echo ", "Qx9TypoCCC3"},
        {{"veldran", "ATAPASSWORD", "1", "SETT", "20250104", "0", "6", "echo"},
         "veldran ATAPASSWORD 1 ******** ******** ******** ******** echo ", "20250104"},
        // A command word that names no command: every word after it.
        {{"veldran", "ATAPASWORD", "1", "SET", "Sekr1tPw", "0", "6", "echo"},
         "veldran ATAPASWORD ******** ******** ******** ******** ******** echo ", "Sekr1tPw"},
        {{"veldran", "TASK", "START", "1", "DEVICE", "0", "6", "Qx9TypoBBB2", "secureerase", "echo"},
         "veldran TASK START 1 DEVICE 0 6 ******** secureerase echo ", "Qx9TypoBBB2"},
        {{"veldran", "TASK", "START", "1", "DEVICE", "0", "secureerase", "6", "Qx9TypoDDD4", "nologs", "echo"},
         "veldran TASK START 1 DEVICE 0 secureerase ******** ******** nologs echo ", "Qx9TypoDDD4"},
        {{"veldran", "TASK", "START", "1", "DEVICE", "0", "6", "secureerase", "Qx9TypoEEE5", "PATTERN", "2", "extra",
          "echo"},
         "veldran TASK START 1 DEVICE 0 6 secureerase ******** PATTERN ******** ******** echo ", "Qx9TypoEEE5"},
        // The erase word typed as two words: no word names the task, yet
        // the password is masked.
        {{"veldran", "TASK", "START", "1", "DEVICE", "0", "6", "secure", "erase", "Qx9TypoFFF6", "noprompt", "echo"},
         "veldran TASK START 1 DEVICE 0 6 ******** ******** ******** noprompt echo ", "Qx9TypoFFF6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.echo);
        World world;
        RunResult run = world.run(c.words);
        EXPECT_EQ(run.out.rfind(c.echo + "\n", 0), 0u) << run.out;
        // The last word of every row is echo, so nologs can only stand just before it. Such a run
        // writes no event log, and at(1) would throw on the empty list.
        if (c.words[c.words.size() - 2] != "nologs") {
            EXPECT_EQ(world.eventLog().at(1).substr(26), c.echo);
        }
        // Rows without a secret hold no password, so there is nothing to search for.
        if (c.secret.empty())
            continue;
        // Both streams are searched as well as the logs, since an error message could repeat an
        // argument that the echo had masked.
        EXPECT_FALSE(contains(run.out + run.err, c.secret));
        // The row with nologs leaves no event log to read, so the file is searched only when it
        // exists. The error log below is treated the same way.
        if (world.kernel().exists("/var/log/QelmEvt.log")) {
            EXPECT_FALSE(contains(world.file("/var/log/QelmEvt.log"), c.secret));
        }
        if (world.kernel().exists("/var/log/QelmErr.log")) {
            EXPECT_FALSE(contains(world.file("/var/log/QelmErr.log"), c.secret));
        }
    }
}

// "veldran GETCONFIG " takes 18 characters and each further word nine with its space. After 111
// words the line has 18 + 999 = 1017 characters. One more would make 1026, over the limit of 1022,
// so word1111 is the last one shown and no part of word1112 follows.
TEST(Entry, EchoKeepsOnlyWholeWordsThatFit)
{
    World world;
    // A command that takes no secret: its words are echoed as typed.
    std::vector<std::string> words = {"veldran", "GETCONFIG"};
    // Adding 1000 keeps every word at eight characters, so the place where the line is cut can be
    // worked out. The 119 words are more than the line can hold.
    for (int i = 1; i < 120; ++i)
        words.push_back("word" + std::to_string(1000 + i));
    // This word lies beyond the cut and does not appear in the echoed line, yet it still turns the
    // echo on: the option is read from the arguments and not from the shortened text.
    words.push_back("echo");
    RunResult run = world.run(words);
    std::string echo = run.out.substr(0, run.out.find('\n'));
    EXPECT_LE(echo.size(), 1022u);
    EXPECT_EQ(echo.substr(echo.size() - 9), "word1111 ");
}

// A command's name without arguments is a request for its help, in upper or lower case, while an
// unknown word brings the menu. Both exit with 1 although nothing failed.
TEST(Entry, AWordAloneShowsHelpOrMenu)
{
    struct Case {
        std::string word;
        bool help;
    } cases[] = {{"GETCONFIG", true}, {"getconfig", true}, {"NOSUCHWORD", false}};
    for (const Case& c : cases) {
        World world;
        RunResult run = world.run({"veldran", c.word}, oneController());
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(contains(run.out, "Controllers Found: 1\n\n Usage: GETCONFIG"), c.help) << run.out;
        EXPECT_EQ(contains(run.out, "  | QELM |"), !c.help);
        // Two lines are the counter and the command line: showing help or the menu adds no status
        // entry.
        EXPECT_EQ(world.eventLog().size(), 2u);
    }
}

// Once an argument follows the unknown word, the run counts as a failed command. The exit code is
// 1 as for the word alone, but here "Command failed." is printed and a status entry is logged.
TEST(Entry, AnUnknownCommandWithArgumentsFails)
{
    World world;
    RunResult run = world.run({"veldran", "NOSUCHWORD", "1"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(contains(run.out, "\nCommand failed.\n"));
    EXPECT_EQ(world.eventLog().back().substr(26), "Status: failure, ReturnCode: 0x1");
}

// The user is checked before anything else is written: standard output stays empty, without even
// the controller count, and no event log appears. The refusal goes to standard error with exit
// code 2.
TEST(Entry, OnlyTheAdministratorMayRun)
{
    World world;
    world.kernel().setEffectiveUserId(1000);
    RunResult run = world.run({"veldran", "GETCONFIG", "1"}, oneController());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("administrator"), std::string::npos);
    EXPECT_TRUE(world.eventLog().empty());
}

// The modes are chosen by the name the program is started under, with or without a folder in
// front. A name with -trimb7 or -trimb4 turns both on. The last row has -quorn as well as -trimb7
// and gets developer mode without debug, so -quorn takes precedence.
TEST(Entry, FileNameSwitchesSetTheHiddenModes)
{
    struct Case {
        std::string name;
        int developer;
        int debug;
    } cases[] = {{"veldran", 0, 0}, {"/usr/bin/veldran-quorn", 1, 0}, {"./v-trimb7", 1, 1},
                 {"v-trimb4", 1, 1}, {"v-quorn-trimb7", 1, 0}};
    for (const Case& c : cases) {
        World world;
        RunResult run = world.run({c.name, "GETCONFIG", "1", "AD"}, oneController());
        EXPECT_EQ(QELM_DEVELOPER_MODE, c.developer) << c.name;
        EXPECT_EQ(QELM_DEBUG, c.debug) << c.name;
        // The comparison works both ways: the trace lines must be on standard error when debug is
        // on and must be absent when it is off.
        EXPECT_EQ(run.err.find("GETCONFIG: arguments valid\n") != std::string::npos, c.debug == 1);
        EXPECT_EQ(run.err.find("GETCONFIG: EXECUTING\nmode: 0x2\n") != std::string::npos, c.debug == 1);
    }
}

// The type is 1 for the first family, 2 for the second and 0 when no controller was found. The
// mode is 3 only for the controller in HBA mode, and 4 also stands for having no controller. The
// last row follows one that left 2 and 3 in these globals, so a run must not keep the values of an
// earlier one.
TEST(Entry, ClassificationFollowsTheNamedController)
{
    struct Case {
        TreeBuilder builder;
        std::vector<std::string> words;
        int type;
        int mode;
    } cases[] = {
        {oneController(false), {"veldran", "GETCONFIG", "1", "AD"}, 1, 4},
        {oneController(true), {"veldran", "GETCONFIG", "1", "AD"}, 2, 4},
        {oneController(true, 2), {"veldran", "GETCONFIG", "1", "AD"}, 2, 3},
        {{}, {"veldran", "GETCONFIG", "1", "AD"}, 0, 4},
    };
    for (const Case& c : cases) {
        World world;
        // The result is dropped because the classification is read from the globals the run leaves
        // behind.
        world.run(c.words, c.builder);
        EXPECT_EQ(controllerType, c.type);
        EXPECT_EQ(controllerMode, c.mode);
    }
}

// reportOutcome is called directly, without a run of the entry. Every row carries the failing
// library result Ret(-1), and outcome 0 is still reported as success, so these outcomes are judged
// by their own number alone. The exit code and the logged code can differ: outcome 18 exits with
// 18 but is logged as 0x1, and outcome 7 prints the same as 0 without an entry.
TEST(OutcomeReport, EachOutcomeHasItsTextEntryAndExitCode)
{
    struct Case {
        int outcome;
        Ret result;
        const char* printed;
        const char* entry; // null: no entry
        int exitCode;
    } cases[] = {
        {0, Ret(-1), "\nCommand completed successfully.\n", "Status: success, ReturnCode: 0x0", 0},
        {1, Ret(-1), "\nCommand failed.\n", "Status: failure, ReturnCode: 0x1", 1},
        {2, Ret(-1), "\nCommand aborted.\n", "Status: aborted, ReturnCode: 0x2", 2},
        {3, Ret(-1), "", "Status: invalid arguments, ReturnCode: 0x3", 3},
        {4, Ret(-1), "Operation currently not legal.\n", "Status: unsupported, ReturnCode: 0x4", 4},
        {6, Ret(-1), "Invalid controller number.\n", "Status: invalid adapter, ReturnCode: 0x6", 6},
        {7, Ret(-1), "\nCommand completed successfully.\n", nullptr, 0},
        {8, Ret(-1), "\nCommand failed.\n", nullptr, 1},
        {12, Ret(-1), "\nCommand failed.\n", "Status: failure, ReturnCode: 0x1", 1},
        {16, Ret(-1), "\nCommand failed.\n", nullptr, 16},
        {18, Ret(-1), "\nCommand failed.\n", "Status: failure, ReturnCode: 0x1", 18},
        {22, Ret(-1), "\nCommand completed successfully. Reboot required.\n",
         "Status: Command completed successfully. Reboot required.", 2},
        {30, Ret(-1), "\nCommand failed.\n", "Status: failure, ReturnCode: 0x1", 1},
    };
    for (const Case& c : cases) {
        World world;
        // No entry run prepares the settings here, so the log path must be set before the report
        // can write its entry.
        world.startLogs();
        returnCodes = c.result;
        testing::internal::CaptureStdout();
        int code = reportOutcome(c.outcome, "GETCONFIG");
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(code, c.exitCode) << c.outcome;
        EXPECT_EQ(out, c.printed) << c.outcome;
        std::vector<std::string> log = world.eventLog();
        if (c.entry == nullptr) {
            EXPECT_TRUE(log.empty()) << c.outcome;
        } else {
            // No command line was logged, so the status is the first entry after the counter, at
            // index 1 instead of 2.
            EXPECT_EQ(log.at(1).substr(26), c.entry) << c.outcome;
        }
    }
}

// Outcome 5 leaves the verdict to the library's result in returnCodes. For the results made by api
// the APIReturnCode decides: 505 counts as success although the Ret itself is -5, and 669 is shown
// as aborted with exit code 2 while the log calls it a failure.
TEST(OutcomeReport, LibraryResultsAreReportedByTheirCodes)
{
    auto api = [](int code) {
        Ret r(-5);
        r.APIReturnCode = code;
        return r;
    };
    struct Case {
        Ret result;
        std::string printedStart;
        const char* entry;
        int exitCode;
    } cases[] = {
        {Ret(0), "\nCommand completed successfully.\n", "Status: success, ReturnCode: 0x0", 0},
        {api(669), "\nCommand aborted.\n", "Status: failure, ReturnCode: 0x1", 2},
        {api(637), "", "Status: failure, ReturnCode: 0x1", 0},
        {api(505), "\nCommand completed successfully.\n", "Status: success, ReturnCode: 0x0", 0},
        {api(590), "", "Status: failure, ReturnCode: 0x10", 1},
        {Ret(-18), "Controller mode change to HBA mode has failed.", "Status: failure, ReturnCode: 0x1", 2},
        {Ret(-7), "The requested action has timed out\n\nCommand failed.\n",
         "Status: failure, ReturnCode: 0x1", 1},
    };
    for (const Case& c : cases) {
        World world;
        world.startLogs();
        returnCodes = c.result;
        testing::internal::CaptureStdout();
        int code = reportOutcome(5, "SETCACHE");
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(code, c.exitCode) << c.result.ReturnCode << "/" << c.result.APIReturnCode;
        EXPECT_EQ(out.rfind(c.printedStart, 0), 0u) << out;
        // An empty printedStart matches any output, so these branches check more. Code 590 exits
        // with 1 and must end with the failure line, which is 17 characters long with its two
        // newlines. Code 637 exits with 0 and must print nothing at all.
        if (c.exitCode == 1) {
            EXPECT_EQ(out.substr(out.size() - 17), "\nCommand failed.\n");
        } else if (c.printedStart.empty()) {
            EXPECT_EQ(out, "");
        }
        EXPECT_EQ(world.eventLog().back().substr(26), c.entry);
    }
}

// The factory returns null and counts its calls. The first run asks once, reports the error and
// stops without any standard output. The second run must leave the count at 1, which proves that
// DRIVERUPDATE never asks for a library.
TEST(Entry, ALibraryThatCannotBeMadeEndsTheRun)
{
    World world;
    world.startLogs();
    std::vector<std::string> words = {"veldran", "GETCONFIG", "1"};
    std::vector<char*> argv;
    // The pointers lead into the strings of words, which must therefore stay alive and unchanged
    // until the run is over.
    for (std::string& word : words)
        argv.push_back(&word[0]);
    argv.push_back(nullptr);
    int made = 0;
    auto none = [&made]() -> std::unique_ptr<NexlorPlugin> {
        ++made;
        return nullptr;
    };
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(Frontend::runProgram(3, argv.data(), none), 1);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error, cannot load library.\n");
    EXPECT_EQ(out, "");
    EXPECT_EQ(made, 1);

    // DRIVERUPDATE makes no library object at all and ends with the menu.
    std::vector<std::string> update = {"veldran", "DRIVERUPDATE", "x"};
    // The old pointers and the closing null have to go first, or the new arguments would be added
    // after them.
    argv.clear();
    for (std::string& word : update)
        argv.push_back(&word[0]);
    argv.push_back(nullptr);
    testing::internal::CaptureStdout();
    EXPECT_EQ(Frontend::runProgram(3, argv.data(), none), 1);
    out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(controllerMode, 4);
    // The output opens directly with the banner, with no "Controllers Found" line before it, as no
    // library was there to count with.
    EXPECT_EQ(out.rfind("\n  | QELM |", 0), 0u) << out;
    EXPECT_EQ(out.substr(out.size() - 17), "\nCommand failed.\n");
}

// The help leaves out what the controllers found cannot use. The first family loses AR, the second
// loses MC, and the second in mode 2 loses LD as well as AR and MC. With no controller, or with
// one of each family, the full text is shown.
TEST(Entry, GetConfigHelpFollowsTheControllersFound)
{
    auto both = [](System& system) {
        system.addChild(new TestAdapter(0, false));
        system.addChild(new TestAdapter(1, true));
    };
    // The three flags say whether the AR example, the MC option and the LD# option are printed, so
    // the list below the usage line has to agree with it.
    struct Case {
        TreeBuilder builder;
        const char* usage;
        bool arrays;
        bool tembra;
        bool logical;
    } cases[] = {
        {{}, " Usage: GETCONFIG <Controller#> [AD | LD [LD#] | AR [AR#] | PD | MC | CN | [AL]] [nologs]", true, true, true},
        {both, " Usage: GETCONFIG <Controller#> [AD | LD [LD#] | AR [AR#] | PD | MC | CN | [AL]] [nologs]", true, true, true},
        {oneController(false), " Usage: GETCONFIG <Controller#> [AD | LD [LD#] | PD | MC | CN | [AL]] [nologs]", false, true, true},
        {oneController(true), " Usage: GETCONFIG <Controller#> [AD | LD [LD#] | AR [AR#] | PD | CN | [AL]] [nologs]", true, false, true},
        {oneController(true, 2), " Usage: GETCONFIG <Controller#> [AD | PD | CN | [AL]] [nologs]", false, false, false},
    };
    for (const Case& c : cases) {
        World world;
        RunResult run = world.run({"veldran", "GETCONFIG"}, c.builder);
        // The newlines on both sides make this a match of the whole line, so a usage line with an
        // additional option would not pass.
        EXPECT_TRUE(contains(run.out, std::string("\n") + c.usage + "\n")) << run.out;
        EXPECT_EQ(contains(run.out, " Example: GETCONFIG 1 AR 0 \n"), c.arrays);
        EXPECT_EQ(contains(run.out, "            MC  : Tembra 3.0 information only\n"), c.tembra);
        EXPECT_EQ(contains(run.out, "            LD# : Optionally display information about the specified logical device\n"),
                  c.logical);
        EXPECT_TRUE(contains(run.out, " " + std::string(83, '=') + "\n\n Prints controller configuration information.\n\n"
                                      "    Option  AD  : Adapter information only\n"));
        const std::string last = "            AL  : All information (optional)\n";
        EXPECT_EQ(run.out.substr(run.out.size() - last.size()), last) << "the help ends with its last option";
    }
}
