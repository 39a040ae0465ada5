/*
 * Keeps the simulator's own usage line and help text as constants and writes them to the stream
 * the caller passes. main tests the first word after any --state= option with asksForHelp and
 * sends the help to standard output; when that word is missing, the usage line goes to standard
 * error. Write results are dropped here, so main brackets the help with its standard output check.
 */
#include "veldran-sim/SimUsage.h"

#include <cstring>

namespace SimUsage {

namespace {

constexpr char Usage[] = "usage: veldran-sim [--state=FILE] MACHINE|list [ARGS...]\n";

// Follows Usage directly in the output: the seven leading spaces put this second form under the
// first, past "usage: ". The exit codes told here are the ones main returns, so the two change
// together.
constexpr char Help[] =
    "       veldran-sim --help\n"
    "\n"
    "Runs the program on a simulated machine: the same front end, back end and\n"
    "libraries as veldran, over a simulated kernel with the controllers and\n"
    "drives of the machine MACHINE names (\"veldran-sim list\" names them).\n"
    "ARGS are the program's own command line, handed on unchanged:\n"
    "\"veldran-sim mixed\" alone lists the program's commands, \"veldran-sim\n"
    "mixed COMMAND\" shows that command's help. LIST, GETVERSION, GETXML,\n"
    "SAVECONFIG and SAVESUPPORTARCHIVE are the exceptions: alone they run,\n"
    "on every controller (the last two write their default files).\n"
    "\n"
    "  --state=FILE  keeps the machine's state in FILE from run to run: the\n"
    "                command lines of earlier runs that changed the machine\n"
    "                are replayed first, their output discarded, and this\n"
    "                run's line is added when it changed the machine. The\n"
    "                machine's /var/log is kept beside FILE, in the folder of\n"
    "                FILE's name with .var-log in place of .runs, and what a\n"
    "                kept run read of the files it named, as it read them, in\n"
    "                the one with .kept-files.\n"
    "                FILE's folder is made when missing. A second run on\n"
    "                FILE waits until the first has ended. Without it every\n"
    "                run starts from the machine's first state.\n"
    "  -h, --help    this help.\n"
    "\n"
    "TMPDIR names the folder the run's simulated root is made in (/tmp\n"
    "unless set). The exit code is the program's; 2 when a word of\n"
    "veldran-sim's own is wrong (no such machine, no state file name), when\n"
    "FILE's folder cannot be made or FILE held, when the kept state cannot\n"
    "be read, when the temporary folder cannot hold the simulated machine\n"
    "whole (a full file system), or when a run that changed the machine\n"
    "and would have ended with 0 cannot be kept (said after the program's\n"
    "outcome line, and before the run when FILE cannot be written); 1 when\n"
    "this help or the list of machines cannot be written whole.\n";

} // namespace

bool asksForHelp(const char* word)
{
    // Whole words only, case included: "-help" is no match and goes on to be looked up as a
    // machine name. `word` must not be null.
    return std::strcmp(word, "-h") == 0 || std::strcmp(word, "--help") == 0;
}

void printUsage(std::FILE* stream)
{
    std::fputs(Usage, stream);
}

void printHelp(std::FILE* stream)
{
    // Usage goes first, since Help starts with the continuation of its line.
    std::fputs(Usage, stream);
    std::fputs(Help, stream);
}

} // namespace SimUsage
