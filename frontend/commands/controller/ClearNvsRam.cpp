/*
 * Passes one controller number from the command line to the library's NVSRAM clear call.
 * loadArguments stores the number, and execute looks the controller up by it before acting.
 */
#include "frontend/commands/controller/ClearNvsRam.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/settings/Globals.h"

#include <cstdio>

namespace {
constexpr const char* Word = "CLEARNVSRAM";
}

int ClearNvsRam::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void ClearNvsRam::menuEntry()
{
    printMenuLine(Word, "clears the SAS NVSRAM layout for the controller");
}

void ClearNvsRam::displayHelp()
{
    std::fputs(" Usage: CLEARNVSRAM <Controller#> [nologs]\n"
               " Example: CLEARNVSRAM 1\n",
               stdout);
    printHelpSeparator();
    std::fputs(" Clears the SAS NVSRAM layout.\n"
               "    Controller# : The controller to which the clear will be applied\n",
               stdout);
}

int ClearNvsRam::loadArguments(char** argv, int argc, NexlorPlugin*)
{
    return parseControllerNumberAlone(argv, argc, adapterNumber);
}

int ClearNvsRam::execute(NexlorPlugin* library)
{
    const ControllerLookup found = lookUpController(library, adapterNumber, true);
    // A nonzero outcome becomes the command's own result and leaves before the clear, so the
    // library is called only for a controller the lookup accepted.
    if (found.outcome != 0)
        return found.outcome;
    returnCodes = library->clearControllerNvsRam(Addr(static_cast<uint64_t>(adapterNumber)));
    return 5;
}
