/*
 * Sets one controller-wide limit on the SAS link rate. loadArguments accepts two rates and stores
 * the number that execute compares with the current limit and hands to the library, so execute
 * must follow a successful load.
 */
#include "frontend/commands/controller/SetPhy.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/commands/controller/SwitchWords.h"
#include "frontend/settings/Globals.h"

#include <cstdio>

namespace {
constexpr const char* Word = "SETPHY";
} // namespace

int SetPhy::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void SetPhy::menuEntry()
{
    printMenuLine(Word, "reconfigures the phy settings");
}

void SetPhy::displayHelp()
{
    std::fputs("Usage: SETPHY <Controller#> MAXSASPHYLINKRATE <MaxSASPhylinkrate#> [noprompt] [nologs]\n"
               " Example: SETPHY 1 MAXSASPHYLINKRATE 6\t\n",
               stdout);
    printHelpSeparator();
    std::fputs(" Redefines the maximum connection speed for SAS devices .The value is 6 for 6GB/s and 12 for 12GB/s\n"
               "    MaxSASPhylinkrate# : connection speed to be set \n",
               stdout);
    printHelpClosingSecondFamily();
}

int SetPhy::loadArguments(char** argv, int argc, NexlorPlugin*)
{
    if (argc != 5)
        return 3;
    if (const int refused = parseControllerNumber(argv[2], adapterNumber))
        return refused;
    if (!sameWord(argv[3], "MAXSASPHYLINKRATE"))
        return 3;
    rate = ascii2int(argv[4]);
    // execute casts this number to the library's enum without another check, so a new rate has to
    // be admitted here and exist there.
    if (rate != 6 && rate != 12)
        return 3;
    debugArgumentsValid(Word);
    return 0;
}

int SetPhy::execute(NexlorPlugin* library)
{
    // The false leaves out the HBA mode refusal that controllerToChange can make, so that mode
    // does not stop this command here.
    const Switches::SettingTarget target = Switches::controllerToChange(library, adapterNumber, Word, false);
    if (target.outcome != 0)
        return target.outcome;
    Adapter* controller = target.controller;
    // Both tests must pass: having the feature is not enough for a controller that
    // isBrisnelController picks out.
    if (featureOf(controller, featGlobalMaxSASPhyLinkRate) == 0 || isBrisnelController(controller)) {
        printNotSupported();
        return 2;
    }
    if (controller->getGlobalMaxSASPhyLinkRate() == rate) {
        std::fputs("New max SAS Phy link rate is the same as old.\n", stdout);
        return 2;
    }
    returnCodes = library->setGlobalMaxSASPhyLinkRate(Addr(static_cast<uint64_t>(adapterNumber)),
                                                      static_cast<EnumGlobalMaxSASPhyLinkRate>(rate));
    // Says only that the call was made; returnCodes carries its result.
    return 5;
}
