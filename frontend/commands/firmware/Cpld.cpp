#include "frontend/commands/firmware/Cpld.h"

#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/commands/controller/SwitchWords.h"
#include "frontend/printers/ControllerPrinter.h"
#include "frontend/prompts/Prompts.h"
#include "frontend/settings/Globals.h"

#include <cstdio>

namespace {
constexpr const char* Word = "CPLD";
constexpr int32_t FlashUpdate = 1;
constexpr int32_t ForcedReload = 2;
constexpr int32_t SubCommandOn = 1;
} // namespace

int Cpld::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void Cpld::menuEntry()
{
    printMenuLine(Word, "performs operations regarding CPLD");
}

void Cpld::displayHelp()
{
    const bool withVersion = controllerType != 0;
    if (withVersion)
        std::fputs(" Usage: CPLD <Controller#> VERSION [noprompt] [nologs]\n", stdout);
    std::fputs(" Usage: CPLD <Controller#> FLASHUPDATE [noprompt] [nologs] \n"
               " Usage: CPLD <Controller#> FORCERELOAD [noprompt] [nologs] \n",
               stdout);
    if (withVersion)
        std::fputs(" Example: CPLD 1 VERSION \n", stdout);
    std::fputs(" Example: CPLD 1 FLASHUPDATE \n"
               " Example: CPLD 1 FORCERELOAD \n",
               stdout);
    printHelpSeparator();
    std::fputs(withVersion ? " Gets the Controller's CPLD version information,invokes related commands\n"
                           : " Invokes Controllers's CPLD version related commands\n",
               stdout);
    printHelpNoteBothFamilies();
    if (withVersion)
        std::fputs(" Commands supported: VERSION \n"
                   "                   : FLASHUPDATE \n",
                   stdout);
    else
        std::fputs(" Commands supported: FLASHUPDATE \n", stdout);
    std::fputs("                   : FORCERELOAD \n"
               "    noprompt : Don't prompt for confirmation.\n",
               stdout);
    printHelpClosingSecondFamily();
}

int Cpld::loadArguments(char** argv, int argc, NexlorPlugin* library)
{
    if (argc < 3)
        return 3;
    if (const int refused = Switches::parseFirstFamilyController(argv, adapterNumber, library))
        return refused;
    if (argc != 4)
        return 3;
    if (sameWord(argv[3], "FLASHUPDATE"))
        command = FlashUpdate;
    else if (sameWord(argv[3], "FORCERELOAD"))
        command = ForcedReload;
    else
        return 3;
    return 0;
}

int Cpld::execute(NexlorPlugin* library)
{
    const Switches::SettingTarget target = Switches::controllerToChange(library, adapterNumber, Word, false);
    if (target.outcome != 0)
        return target.outcome;
    Adapter* controller = target.controller;
    if (featureOf(controller, featCpldUpdate) == 0) {
        returnCodes = Ret(-1);
        return 5;
    }
    if (command == FlashUpdate)
        std::fprintf(stderr, "WARNING: CPLD firmware will be updated on the controller from version %s to version %s !\n",
                     u64ToString(controller->getCpldVersionLoaded()).c_str(),
                     u64ToString(controller->getCpldVersionInFlash()).c_str());
    else
        std::fputs("WARNING: CPLD firmware will be reloaded. Controller will not be accessible until next reboot !\n",
                   stderr);
    if (!userwarning("Do you wish to continue?\n"))
        return 2;
    returnCodes = controller->invokeCPLDCommand(static_cast<EnumCpldCommand>(command),
                                                static_cast<EnumUARTControlSubCommand>(SubCommandOn));
    return returnCodes.ReturnCode != 0 ? 1 : 0;
}
