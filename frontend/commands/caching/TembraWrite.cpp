/*
 * Parses a controller number and an on/off word, then hands both to the library in one set call.
 * loadArguments must succeed before execute, which reads the adapterNumber and turnOn it stored.
 * Results are plain numbers: 3 for rejected words, 6 when the lookup finds no controller, 2 when
 * the mode was already as asked, and 5 once returnCodes holds the library's answer.
 */
#include "frontend/commands/caching/TembraWrite.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/settings/Globals.h"
#include "frontend/tree/TreeLookup.h"
#include "frontend/messages/FlagTexts.h"

#include <cstdio>

namespace {

constexpr const char* Word = "TEMBRAWRITECACHE";
// The firmware's answer when write caching is already in the state asked.
constexpr int AlreadyInState = 645;

} // namespace

int TembraWrite::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void TembraWrite::menuEntry()
{
    printMenuLine(Word, "toggles controller Tembra writecache mode", 28);
}

void TembraWrite::displayHelp()
{
    std::fputs(" Usage: TEMBRAWRITECACHE <Controller#> <on|off> [nologs]\n Example: TEMBRAWRITECACHE 1 on\n", stdout);
    printHelpSeparator();
    std::fputs("\n Toggles the controller Tembra write cache mode\n\n"
               "    on  : Turns Tembra Write Cache Feature ON.\n"
               "    off : Turns Tembra Write Cache Feature OFF.\n",
               stdout);
    printHelpClosingSecondFamily();
}

int TembraWrite::loadArguments(char** argv, int argc, NexlorPlugin*)
{
    if (argc != 4)
        return 3;
    const int32_t number = ascii2int(argv[2]);
    if (number == INVALID)
        return 3;
    // Users count controllers from 1 and the tree lookup counts from 0, so 1 on the command line
    // becomes 0 here.
    adapterNumber = number - 1;
    if (sameWord(argv[3], "On"))
        turnOn = true;
    else if (sameWord(argv[3], "Off"))
        turnOn = false;
    else
        return 3;
    debugArgumentsValid(Word);
    return 0;
}

int TembraWrite::execute(NexlorPlugin* library)
{
    debugExecuting(Word);
    Adapter* controller = Frontend::controllerAt(library, adapterNumber);
    if (controller == nullptr)
        return 6;
    // The present mode is not read first; the call is made regardless, and the API code in its
    // answer tells whether the mode was already set.
    returnCodes = library->setTembraWrite(Frontend::controllerAddressOf(controller), turnOn);
    if (returnCodes.GetAPIReturnCode() == AlreadyInState) {
        std::fprintf(stdout, "Tembra is already turned %s.\n", FlagTexts::onOff(turnOn));
        return 2;
    }
    return 5;
}
