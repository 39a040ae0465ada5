/*
 * Sets one on/off flag on a controller after checking that the controller can take it.
 * loadArguments stores the number and the flag; execute resolves the controller, refuses it if
 * isBrisnelController holds, and skips the library when the flag already has the wanted value. The
 * 2 returned here means nothing was sent, and 5 means returnCodes holds the library's answer.
 */
#include "frontend/commands/controller/FailOver.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/commands/controller/SwitchWords.h"
#include "frontend/settings/Globals.h"
#include "frontend/messages/FlagTexts.h"

#include <cstdio>

namespace {
constexpr const char* Word = "FAILOVER";
}

int FailOver::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void FailOver::menuEntry()
{
    printMenuLine(Word, "toggles the controller automatic failover mode");
}

void FailOver::displayHelp()
{
    std::fputs(" Usage: FAILOVER <Controller#> <on/off> [nologs]\n"
               " Example: FAILOVER 1 on\n",
               stdout);
    printHelpSeparator();
    std::fputs(" Toggles the Automatic Failover mode of the controller.\n", stdout);
    printHelpNoteBothFamilies();
    if (controllerType == 2)
        std::fputs("\n", stdout);
    std::fputs("    on  : Turns automatic failover on.\n"
               "    off : Turns automatic failover off.\n",
               stdout);
    // The note is all that controllerType changes here; execute decides by the family of the
    // controller it looked up.
    if (controllerType == 2)
        std::fputs(" * Controller(s) detected do not support this operation.\n", stdout);
}

int FailOver::loadArguments(char** argv, int argc, NexlorPlugin*)
{
    // The shared parser is given onOffWord as the function that reads the flag, and its nonzero
    // result is passed on unchanged.
    if (const int refused = Switches::parseControllerAndFlag(argv, argc, adapterNumber, Switches::onOffWord, on))
        return refused;
    debugArgumentsValid(Word);
    return 0;
}

int FailOver::execute(NexlorPlugin* library)
{
    const Switches::SettingTarget target = Switches::controllerToChange(library, adapterNumber, Word, true);
    if (target.outcome != 0)
        return target.outcome;
    Adapter* controller = target.controller;
    if (isBrisnelController(controller)) {
        printNotSupported();
        return 2;
    }
    if (controller->getAutoFailoverEnabled() == on) {
        std::printf("Automatic Failover is already turned %s.\n", FlagTexts::onOff(on));
        return 2;
    }
    returnCodes = library->setAutoFailover(Addr(static_cast<uint64_t>(adapterNumber)), on);
    return 5;
}
