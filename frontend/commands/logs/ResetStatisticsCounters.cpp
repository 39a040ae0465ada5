/*
 * Resets one controller's statistics counters after checking that the controller supports this and
 * has the feature enabled. loadArguments stores the controller number, and execute uses it to find
 * the controller again, tests the feature and calls the library, whose result goes into
 * returnCodes.
 */
#include "frontend/commands/logs/ResetStatisticsCounters.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/commands/controller/SwitchWords.h"
#include "frontend/settings/Globals.h"

#include <cstdio>

namespace {
constexpr const char* Word = "RESETSTATISTICSCOUNTERS";
} // namespace

int ResetStatisticsCounters::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void ResetStatisticsCounters::menuEntry()
{
    printMenuLine(Word, "resets the controller statistics counters");
}

void ResetStatisticsCounters::displayHelp()
{
    std::fputs(" Usage: RESETSTATISTICSCOUNTERS<Controller#> [nologs]\n"
               " Example: RESETSTATISTICSCOUNTERS 1 \n",
               stdout);
    printHelpSeparator();
    std::fputs(" Resets the Controller's statistics counters\n", stdout);
    if (controllerType == 2)
        std::fputs("\n", stdout);
}

int ResetStatisticsCounters::loadArguments(char** argv, int argc, NexlorPlugin* library)
{
    // One word after the controller number is accepted and ignored.
    if (argc < 3 || argc > 4)
        return 3;
    // Filled by the call below but not kept; only adapterNumber carries over to execute.
    Adapter* controller = nullptr;
    // Nonzero is the code to return at once; 0 means the number was parsed and the controller
    // found.
    if (const int refused = Switches::parseAndFindController(argv, adapterNumber, library, controller))
        return refused;
    debugArgumentsValid(Word);
    return 0;
}

int ResetStatisticsCounters::execute(NexlorPlugin* library)
{
    const Switches::SettingTarget target = Switches::controllerToChange(library, adapterNumber, Word, false);
    if (target.outcome != 0)
        return target.outcome;
    // Three outcomes: -1 is supported but switched off, and the user is told which command enables
    // it; 0 is not supported; other values go on to the reset.
    const int feature = featureOf(target.controller, featAdapterStatsResetCounters);
    if (feature == -1) {
        std::fputs("The requested feature is not enabled on this controller. Please enable Statistics Counters using "
                   "SETSTATSDATACOLLECTION command. \n",
                   stdout);
        return 2;
    }
    if (feature == 0) {
        printNotSupported();
        return 2;
    }
    std::fputs("\n", stdout);
    returnCodes = library->resetStatisticsCounters(Addr(static_cast<uint64_t>(adapterNumber)));
    // Returned whether or not the reset succeeded; the difference is in returnCodes.
    return 5;
}
