/*
 * Switches a controller's statistics data collection on or off. loadArguments turns the words into
 * adapterNumber and enable, and execute relies on both, so it has to run second. The setting is
 * written only after the controller was found, has the feature and is in the other mode.
 */
#include "frontend/commands/logs/SetStatisticDataCollection.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/commands/controller/SwitchWords.h"
#include "frontend/settings/Globals.h"

#include <cstdio>

namespace {
constexpr const char* Word = "SETSTATSDATACOLLECTION";
} // namespace

int SetStatisticDataCollection::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void SetStatisticDataCollection::menuEntry()
{
    printMenuLine(Word, "toggles the controller statistics data collection modes");
}

void SetStatisticDataCollection::displayHelp()
{
    std::fputs(" Usage: SETSTATSDATACOLLECTION <Controller#> <STATSDATACOLLECTIONMODE> [nologs]\n"
               " Example: SETSTATSDATACOLLECTION 1 enable \n",
               stdout);
    printHelpSeparator();
    std::fputs(" Sets the Controller's statistics data collection setting\n", stdout);
    printHelpNoteBothFamilies();
    std::fputs(" Controller Statistics data collection modes: \n"
               "  Enable  - Enables Controller Statistics data collection\n"
               "  Disable - Disables Controller Statistics data collection\n",
               stdout);
    if (controllerType == 2)
        std::fputs("\n", stdout);
}

int SetStatisticDataCollection::loadArguments(char** argv, int argc, NexlorPlugin*)
{
    // One shared helper reads both the controller number and the enable or disable word. Its
    // non-zero code is handed back unchanged, so execute should not follow a refusal.
    if (const int refused =
            Switches::parseControllerAndFlag(argv, argc, adapterNumber, Switches::enableDisableWord, enable))
        return refused;
    debugArgumentsValid(Word);
    return 0;
}

int SetStatisticDataCollection::execute(NexlorPlugin* library)
{
    const Switches::SettingTarget target = Switches::controllerToChange(library, adapterNumber, Word, true);
    // The controller pointer is taken from target only after its outcome proved to be 0.
    if (target.outcome != 0)
        return target.outcome;
    Adapter* controller = target.controller;
    // Here only 0 means unsupported; other feature values go on.
    if (featureOf(controller, featAdapterStatsDataCollectionMode) == 0) {
        printNotSupported();
        return 2;
    }
    // The mode is compared first, so a repeated request ends with 2 and makes no set call.
    if (controller->getStatisticDataCollectionEnabled() == enable) {
        // adapterNumber counts from 0 while the messages count from 1, so a stored 0 is printed as
        // controller 1.
        std::printf(enable ? "Statistics data collection is already enabled for controller %d.\n"
                           : "Statistics data collection is already disabled for controller %d.\n",
                    adapterNumber + 1);
        return 2;
    }
    std::fputs("\n", stdout);
    returnCodes = library->setStatisticDataCollectionMode(Addr(static_cast<uint64_t>(adapterNumber)), enable);
    return 5;
}
