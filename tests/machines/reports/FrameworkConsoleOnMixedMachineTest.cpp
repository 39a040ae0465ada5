// The serial console of the mixed machine's framework-family controller,
// reached by the simulated program through the diagnostics library it
// installs at start: the interactive UARTLOG console shows the controller's
// answers to the lines typed until "exit", and the UART log of GETLOGS
// holds the console's answer to the empty line it sends, as does the
// controller log SAVESUPPORTARCHIVE writes beside the report archives.
#include "tests/machines/SimulatedProgram.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace SimulatedProgramRun;

namespace {

// veldran-sim on the mixed machine with `input` as its standard input.
Outcome runWithInput(const Folder& folder, std::vector<std::string> words, const std::string& input)
{
    words.insert(words.begin(), "mixed");
    return runSimulated(folder, words, &input);
}

TEST(FrameworkConsole, InteractiveConsoleShowsTheControllersAnswers)
{
    Folder folder;
    const Outcome outcome = runWithInput(folder, {"UARTLOG", "1", "CONSOLE"}, "help\nfrobnicate\nexit\n");
    ASSERT_EQ(0, outcome.exitCode) << outcome.out << outcome.err;
    EXPECT_NE(std::string::npos, outcome.out.find("Content will be saved to file:")) << outcome.out;
    const std::size_t help = outcome.out.find("Commands: help, show, exit");
    const std::size_t unknown = outcome.out.find("Unknown command: frobnicate");
    ASSERT_NE(std::string::npos, help) << outcome.out;
    ASSERT_NE(std::string::npos, unknown) << outcome.out;
    // Each answer comes before the next prompt of the program.
    EXPECT_LT(help, unknown);
    EXPECT_NE(std::string::npos, outcome.out.find("> ", unknown)) << outcome.out;
}

TEST(FrameworkConsole, UartLogHoldsTheConsolesAnswerToTheEmptyLine)
{
    Folder folder;
    const Outcome outcome = runWithInput(folder, {"GETLOGS", "1", "uart"}, "");
    ASSERT_EQ(0, outcome.exitCode) << outcome.out << outcome.err;
    // The banner of the log, then the console's prompt.
    const std::size_t banner = outcome.out.find("****************************");
    ASSERT_NE(std::string::npos, banner) << outcome.out;
    EXPECT_NE(std::string::npos, outcome.out.find("\r\n=> ", banner)) << outcome.out;
}

TEST(FrameworkConsole, SupportArchiveHoldsTheReportArchivesAndTheConsoleLog)
{
    Folder folder;
    const Outcome outcome = runWithInput(folder, {"SAVESUPPORTARCHIVE", folder.path + "/archive"}, "");
    ASSERT_EQ(0, outcome.exitCode) << outcome.out << outcome.err;
    const std::string F = folder.path + "/archive/Support/Firmware/";
    EXPECT_EQ("PK", slurp(F + "KWTReport_Controller_1.zip").substr(0, 2));
    EXPECT_EQ("PK", slurp(F + "SSDReport_Controller_1.zip").substr(0, 2));
    const std::string log = slurp(F + "Controller_1_Log.txt");
    EXPECT_NE(std::string::npos, log.find("****************************")) << log;
    EXPECT_NE(std::string::npos, log.find("\r\n=> ")) << log;
}

} // namespace
