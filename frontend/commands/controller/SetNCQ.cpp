/*
 * Turns native command queuing of a controller on or off. loadArguments settles the controller's
 * family and the wanted state, and execute, which relies on both, applies the HBA mode refusal and
 * calls the library only if the state would change.
 */
#include "frontend/commands/controller/SetNCQ.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/commands/controller/SwitchWords.h"
#include "frontend/settings/Globals.h"

#include <cstdio>

namespace {
constexpr const char* Word = "SETNCQ";
}

int SetNCQ::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void SetNCQ::menuEntry()
{
    printMenuLine(Word, "toggles the controller NCQ status");
}

void SetNCQ::displayHelp()
{
    std::fputs(" Usage: SETNCQ <Controller#> <NCQ mode> [nologs]\n"
               " Example: SETNCQ 1 enable \n",
               stdout);
    printHelpSeparator();
    std::fputs(" Sets the controller's Native Command Queuing setting\n", stdout);
    printHelpNoteBothFamilies();
    std::fputs("    NCQ modes: Enable  - Enables NCQ\n"
               "               Disable - Disables NCQ\n",
               stdout);
    printHelpClosingSecondFamily();
}

int SetNCQ::loadArguments(char** argv, int argc, NexlorPlugin* library)
{
    if (argc < 4)
        return 3;
    // The family is checked here and not again in execute. Since this runs before the test for
    // surplus words, a refused controller decides the outcome even when the command line is too
    // long.
    if (const int refused = Switches::parseFirstFamilyController(argv, adapterNumber, library))
        return refused;
    const int32_t value = Switches::enableDisableWord(argv[3]);
    if (argc != 4 || value == INVALID)
        return 3;
    enable = value == 1;
    debugArgumentsValid(Word);
    return 0;
}

int SetNCQ::execute(NexlorPlugin* library)
{
    const Switches::SettingTarget target = Switches::controllerToChange(library, adapterNumber, Word, true);
    if (target.outcome != 0)
        return target.outcome;
    // Asking for the state already set prints a line and returns 2, so neither the power cycle
    // warning nor the library call follows.
    if (target.controller->getSataNCQEnabled() == enable) {
        std::printf(enable ? "NCQ is already enabled for controller %d.\n" : "NCQ is already disabled for controller %d.\n",
                    adapterNumber + 1);
        return 2;
    }
    std::fputs("\nWARNING : NCQ setting changes will be reflected only after next power cycle.\n", stdout);
    returnCodes = library->setSataNCQ(Addr(static_cast<uint64_t>(adapterNumber)), enable);
    // Returned on success and failure alike; the library's answer is in returnCodes.
    return 5;
}
