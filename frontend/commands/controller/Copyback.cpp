/*
 * Switches copy-back mode for one controller. loadArguments checks the controller first and the
 * on/off word second, so a refused controller decides the result when both are wrong. execute
 * resolves the controller, then tests its feature, its connectors and its present mode in that
 * order, and calls the library only if none of them stops it.
 */
#include "frontend/commands/controller/Copyback.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/commands/controller/SwitchWords.h"
#include "frontend/printers/ControllerPrinter.h"
#include "frontend/settings/Globals.h"
#include "frontend/messages/FlagTexts.h"

#include <cstdio>

namespace {
constexpr const char* Word = "COPYBACK";
} // namespace

int Copyback::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void Copyback::menuEntry()
{
    printMenuLine(Word, "toggles controller copy back mode");
}

void Copyback::displayHelp()
{
    std::fputs(" Usage: COPYBACK <Controller#> <on|off> [nologs]\n"
               " Example: COPYBACK 1 on\n"
               " Example: COPYBACK 1 off\n",
               stdout);
    printHelpSeparator();
    std::fputs(" Toggles the controller copy back mode, which attempts\n"
               " to keep drives in the original slot order after rebuilds.\n",
               stdout);
    printHelpNoteBothFamilies();
    std::fputs("    on  : Turns copyback mode on.\n"
               "    off : Turns copyback mode off.\n",
               stdout);
    printHelpClosingSecondFamily();
}

int Copyback::loadArguments(char** argv, int argc, NexlorPlugin* library)
{
    // Guards the read of argv[3] below; the exact word count is tested later.
    if (argc < 4)
        return 3;
    if (const int refused = Switches::parseFirstFamilyController(argv, adapterNumber, library))
        return refused;
    const int32_t value = Switches::onOffWord(argv[3]);
    if (argc != 4 || value == INVALID)
        return 3;
    // value cannot be INVALID here, so anything but 1 means off.
    on = value == 1;
    debugArgumentsValid(Word);
    return 0;
}

int Copyback::execute(NexlorPlugin* library)
{
    const Switches::SettingTarget target = Switches::controllerToChange(library, adapterNumber, Word, true);
    if (target.outcome != 0)
        return target.outcome;
    Adapter* controller = target.controller;
    if (featureOf(controller, featCopyBack) != 1) {
        printFamilyRefused(stderr);
        return 2;
    }
    // Controllers without Ostquin support skip the connector test; with it, at least one connector
    // must be in RAID mode, as the message says.
    if (featureOf(controller, featOstquinSupport) == 1 && !controllerHasRAIDConnector(controller)) {
        std::fputs("Operation is not allowed as no connector on the controller is in RAID mode or the connector(s) "
                   "is in transit.\n",
                   stdout);
        return 2;
    }
    // Asking for the mode already in force ends with 2 and sends nothing.
    if (controller->getCopyBackEnabled() == on) {
        std::printf("Copy back is already turned %s.\n", FlagTexts::onOff(on));
        return 2;
    }
    returnCodes = library->setCopyBack(Addr(static_cast<uint64_t>(adapterNumber)), on);
    return 5;
}
