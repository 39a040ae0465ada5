#include "frontend/commands/controller/VerifyWrite.h"

#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/commands/controller/SwitchWords.h"
#include "frontend/settings/Globals.h"

#include <cstdio>

namespace {
constexpr const char* Word = "VERIFYWRITE";
} // namespace

int VerifyWrite::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void VerifyWrite::menuEntry()
{
    std::fputs("VERIFYWRITE            | toggles verify write feature on the controller\n", stdout);
}

void VerifyWrite::displayHelp()
{
    std::fputs(" Usage: VERIFYWRITE <Controller#>  <ENABLE | DISABLE> [nologs]\n", stdout);
    printHelpSeparator();
    std::fputs(" Enables or disables verify write feature on the controller.\n"
               "    ENABLE  : Enables verify write feature.\n"
               "    DISABLE : Disables verify write feature.\n",
               stdout);
}

int VerifyWrite::loadArguments(char** argv, int argc, NexlorPlugin*)
{
    return Switches::parseControllerAndFlag(argv, argc, adapterNumber, Switches::enableDisableWord, enable);
}

int VerifyWrite::execute(NexlorPlugin* library)
{
    const ControllerLookup found = lookUpController(library, adapterNumber, false);
    if (found.outcome != 0)
        return found.outcome;
    if (featureOf(found.controller, featVerifyWriteSupport) != 1) {
        printNotSupported();
        return 2;
    }
    returnCodes = found.controller->setVerifyWrite(static_cast<EnumVerifyWriteSetting>(enable ? 1 : 0));
    return 5;
}
