/*
 * Turns the UARTLOG command line into one of two controller calls: an interactive console, or a
 * permanent or temporary change of UART logging. loadArguments stores the choice in form and sub,
 * and execute reads them, so it relies on a loadArguments that returned 0. The controller found
 * while parsing is not kept; execute looks it up again from adapterNumber. Which call is made
 * depends on the controller as well as on the words typed, and a pairing that does not fit ends as
 * not supported.
 */
#include "frontend/commands/logs/UART.h"

#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/commands/controller/SwitchWords.h"
#include "frontend/prompts/Prompts.h"
#include "frontend/settings/Globals.h"

#include <cstdio>

namespace {
constexpr const char* Word = "UARTLOG";
// Cast unchanged to EnumCpldCommand in execute, so these two must keep that enum's values.
constexpr int32_t UartPermanent = 3;
constexpr int32_t UartTemporary = 4;
// Kept in sub as plain integers and cast to EnumUARTControlSubCommand only when the command is
// sent.
constexpr int32_t SubOn = 1;
constexpr int32_t SubOnWithDump = 2;
constexpr int32_t SubOff = 3;

void put(const char* text)
{
    std::fputs(text, stdout);
}
} // namespace

int UART::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void UART::menuEntry()
{
    printMenuLine(Word, "changes the UART controls on the controller");
}

void UART::displayHelp()
{
    // Type 2 gets the console form alone, type 0 both forms, and any other value only PERM/TEMP.
    if (controllerType == 2) {
        put(" Usage: UARTLOG <Controller#> CONSOLE [noprompt] [nologs]\n"
            " Example: UARTLOG 1 CONSOLE \n");
        printHelpSeparator();
        put(" Updates the UART control on the controller \n"
            "    CONSOLE  : Starts a interactive UART console to run commands. \n"
            "               Enter commands one line at a time. Type \"exit\" to stop.     noprompt : Don't prompt for "
            "confirmation.\n\n");
        return;
    }
    const bool console = controllerType == 0;
    put(" Usage: UARTLOG <Controller#> PERM/TEMP ON/OFF [dump] [noprompt] [nologs]\n");
    if (console)
        put(" Usage: UARTLOG <Controller#> CONSOLE [noprompt] [nologs]\n");
    put(" Example: UARTLOG 1 TEMP ON dump \n");
    if (console)
        put(" Example: UARTLOG 1 CONSOLE \n");
    printHelpSeparator();
    put(" Updates the UART control on the controller \n");
    if (console)
        put(" Some controllers do not support all operations.\n");
    put("    PERM     : UART control changes for permanent\n"
        "    TEMP     : UART control changes for temporary \n");
    if (console)
        put("    CONSOLE  : Starts a interactive UART console to run commands. \n"
            "               Enter commands one line at a time. Type \"exit\" to stop. \n");
    put("    ON       : Enables UART logs on the controller \n"
        "    OFF      : Disables UART logs on the the controller \n"
        "    dump     : UART logs will be dumped \n"
        "    noprompt : Don't prompt for confirmation.\n");
}

int UART::loadArguments(char** argv, int argc, NexlorPlugin* library)
{
    // The shortest valid line, UARTLOG 1 CONSOLE, already has argc 4 because argv[0] counts; this
    // check also makes reading argv[3] below valid.
    if (argc < 4)
        return 3;
    Adapter* controller = nullptr;
    if (const int refused = Switches::parseAndFindController(argv, adapterNumber, library, controller))
        return refused;
    if (sameWord(argv[3], "CONSOLE")) {
        form = Console;
        return argc == 4 ? 0 : 3;
    }
    if (sameWord(argv[3], "PERM"))
        form = Perm;
    else if (sameWord(argv[3], "TEMP"))
        form = Temp;
    else
        return 3;
    // The counts are exact, so a surplus word is refused, and OFF takes no dump. UARTLOG 1 TEMP ON
    // dump has argc 6 and gives form Temp with sub 2.
    if (argc == 5 && sameWord(argv[4], "ON"))
        sub = SubOn;
    else if (argc == 5 && sameWord(argv[4], "OFF"))
        sub = SubOff;
    else if (argc == 6 && sameWord(argv[4], "ON") && sameWord(argv[5], "DUMP"))
        sub = SubOnWithDump;
    else
        return 3;
    return 0;
}

int UART::execute(NexlorPlugin* library)
{
    const Switches::SettingTarget target = Switches::controllerToChange(library, adapterNumber, Word, false);
    if (target.outcome != 0)
        return target.outcome;
    Adapter* controller = target.controller;
    // Checked before any question is asked. No UART call has been made here, so returnCodes is set
    // by hand to show a failure.
    if (featureOf(controller, featUARTControlSupport) == 0) {
        returnCodes = Ret(-1);
        return 5;
    }
    const bool second = isBrisnelController(controller);
    // The console runs only where isBrisnelController holds, and PERM/TEMP only where it does not.
    // Declining the warning returns 2 with nothing sent.
    if (form == Console && second) {
        if (!userwarning("WARNING: UART logs will trigger a interactive console for executing UART commands on the "
                         "controller. \nDo you wish to continue?\n"))
            return 2;
        returnCodes = controller->startUARTConsole();
        // The console's log is what the command makes: one that lost a
        // line fails it.
        return returnCodes.ReturnCode != 0 ? 1 : 0;
    }
    if (form != Console && !second) {
        if (!userwarning("WARNING: UART logs control setting on the controller will be changed !\nDo you wish to "
                         "continue?\n"))
            return 2;
        // UARTLOG 1 TEMP ON dump arrives here as command 4 with subcommand 2; PERM OFF would be 3
        // with 3.
        returnCodes = controller->invokeCPLDCommand(
            static_cast<EnumCpldCommand>(form == Perm ? UartPermanent : UartTemporary),
            static_cast<EnumUARTControlSubCommand>(sub));
        return returnCodes.ReturnCode != 0 ? 1 : 0;
    }
    // Reached by CONSOLE on a controller outside the Brisnel test, or by PERM/TEMP on one inside
    // it.
    printNotSupported();
    return 2;
}
