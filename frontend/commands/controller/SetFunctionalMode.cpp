/*
 * Switches a controller to another functional mode after ruling out changes it can't take.
 * loadArguments stores a zero-based controller index and the mode number; execute uses them to
 * look up the controller, tests family, feature, current mode and logical device count in turn,
 * and calls the library only if none of these objects. Refusals found here and those the
 * controller reports with a known code both print a text and return 2.
 */
#include "frontend/commands/controller/SetFunctionalMode.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/commands/controller/SwitchWords.h"
#include "frontend/settings/Globals.h"
#include "frontend/tree/ObjectsBelow.h"

#include <cstdio>

namespace {

constexpr const char* Word = "SETCONTROLLERMODE";

constexpr Switches::ModeName ModeNames[] = {{0, "RAID (Expose RAW) Mode"}, {1, "Auto Volume Mode"}, {2, "HBA Mode"},
                                  {3, "RAID (Hide RAW) Mode"},   {4, "Simple Volume Mode"}, {5, "Mixed"}};

// The refusals of the mode change by the controller, with their texts.
struct Refusal {
    int code;
    const char* text;
};
// Each text is used as a printf format with the mode name as its one argument, so it must hold
// exactly one %s. Codes not listed here get no text from execute.
constexpr Refusal Refusals[] = {
    {-22, "Hot spare(s) detected!. %s doesn't support hot spares. Please delete the existing hot spare(s) and try "
          "again.\n"},
    {-20, "Tembra container detected!. %s doesn't support Tembra container. Please delete the existing Tembra "
          "container and try again.\n"},
    {-21, "Raid logical device (s) detected!. %s doesn't support Raid logical device(s). Please delete the existing "
          "Raid logical devices(s) and try again.\n"},
};

} // namespace

const char* SetFunctionalMode::modeName(int value)
{
    return Switches::modeNameIn(ModeNames, sizeof ModeNames / sizeof ModeNames[0], value);
}

int SetFunctionalMode::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void SetFunctionalMode::menuEntry()
{
    printMenuLine(Word, "changes Controller mode settings");
}

void SetFunctionalMode::displayHelp()
{
    std::fputs(" Usage: SETCONTROLLERMODE <Controller#> <Controller Mode> [nologs]\n"
               " Example: SETCONTROLLERMODE 1 2 \n",
               stdout);
    printHelpSeparator();
    std::fputs(" Change a controller's mode.\n", stdout);
    if (controllerType == 0)
        std::fputs(" Some controllers do not support all modes listed below.\n\n", stdout);
    if (controllerType == 2)
        std::fputs("    Controller Modes  : 2  - HBA Mode\n"
                   "                        3  - RAID: Hide RAW\n"
                   "                        5  - Mixed\n",
                   stdout);
    else
        std::fputs("    Controller Modes  : 0  - RAID: Expose RAW\n"
                   "                        1  - Auto Volume Mode\n"
                   "                        2  - HBA Mode\n"
                   "                        3  - RAID: Hide RAW\n"
                   "                        4  - Simple Volume Mode\n",
                   stdout);
}

int SetFunctionalMode::loadArguments(char** argv, int argc, NexlorPlugin*)
{
    if (argc != 4)
        return 3;
    const int32_t number = ascii2int(argv[2]);
    mode = ascii2int(argv[3]);
    // Modes above 5 have no entry in ModeNames and are refused before execute runs.
    if (number == INVALID || mode == INVALID || mode > 5)
        return 3;
    // The user counts controllers from 1, the stored index from 0: argument 1 is kept as 0, and
    // the messages in execute add the 1 back.
    adapterNumber = number - 1;
    debugArgumentsValid(Word);
    return 0;
}

int SetFunctionalMode::execute(NexlorPlugin* library)
{
    const ControllerLookup found = lookUpController(library, adapterNumber, true);
    if (found.outcome != 0)
        return found.outcome;
    Adapter* controller = found.controller;
    if (isBrisnelController(controller) || mode == 5) {
        printNotSupported();
        return 2;
    }
    if (featureOf(controller, featHBAMode) == 0) {
        printNotSupported(stderr);
        return 2;
    }
    debugFeatureEnabled();
    const int current = controller->getFunctionalMode();
    if (mode == current) {
        std::printf("Controller %d is already configured for %s.\n", adapterNumber + 1, modeName(mode));
        return 2;
    }
    // Read once for two uses: mode 4 needs the feature, and the device limit below applies only to
    // controllers that have it.
    const bool simpleVolumes = featureOf(controller, featSimpleVolumeMode) != 0;
    if (mode == 4 && !simpleVolumes) {
        printNotSupported();
        return 2;
    }
    // Leaving mode 1 or 4 for a RAID mode, 0 or 3, can be blocked by too many logical devices.
    // With a limit of 64, 65 devices stop the change and 64 let it go on.
    if (simpleVolumes && (current == 1 || current == 4) && (mode == 0 || mode == 3 || mode == 5)) {
        const int limit = controller->getMaxTopLevelLogicalDrives();
        const size_t held = Listing::below<LogicalDrive>(controller, "LogicalDrive", false).size();
        // A negative limit switches the check off; testing it first also keeps it out of the cast
        // to size_t, where -1 would become a huge number.
        if (limit >= 0 && held > static_cast<size_t>(limit)) {
            std::printf("More than (%d) logical devices detected. (%s) supports only the maximum of (%d) logical "
                        "devices. Please make sure you have only the maximum of (%d) logical devices to continue the "
                        "mode change\n",
                        limit, modeName(mode), limit, limit);
            return 2;
        }
    }
    returnCodes = library->setFunctionalMode(Addr(static_cast<uint64_t>(adapterNumber)),
                                             static_cast<EnumFunctionalMode>(mode));
    for (const Refusal& refusal : Refusals)
        if (returnCodes.ReturnCode == refusal.code) {
            std::printf(refusal.text, modeName(mode));
            return 2;
        }
    // Success ends here too: 5 is returned for every answer that is not a listed refusal, and
    // returnCodes tells how the call went.
    return 5;
}
