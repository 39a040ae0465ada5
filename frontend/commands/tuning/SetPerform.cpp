#include "frontend/commands/tuning/SetPerform.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/commands/tuning/PerformanceParameters.h"
#include "frontend/settings/Globals.h"
#include "frontend/tree/TreeLookup.h"

#include <cstdio>

namespace {

constexpr const char* Word = "SETPERFORM";
constexpr uint32_t MaxDelay = 1440;
constexpr const char* AlreadyConfigured = "The parameter is already configured with the value specified.\n";

const char* configuredName(int mode)
{
    switch (mode) {
    case 0: return "Default/Dynamic";
    case 3: return "OLTP/Database";
    case 11: return "Big Block Bypass";
    case 29: return "User Defined";
    default: return "Unknown";
    }
}

void put(const char* text)
{
    std::fputs(text, stdout);
}

constexpr const char* ModeList = "    Performance Mode  : 1  - Default/Dynamic mode\n"
                                 "                        2  - OLTP/Database\n"
                                 "                        3  - Big Block Bypass mode\n"
                                 "                        4  - User defined mode\n";
constexpr const char* SettingLines = "    MNPDELAY <Delay>  : Monitor and performance delay for the controller in minutes.\n"
                                     "    DPO               : Degraded performance optimization setting for the controller.\n"
                                     "                        Enable  - Enables DPO setting\n"
                                     "                        Disable - Disables DPO setting\n";

} // namespace

int SetPerform::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void SetPerform::menuEntry()
{
    printMenuLine(Word, "changes adapter settings based on application");
}

void SetPerform::displayHelp()
{
    if (controllerType == 2) {
        put(" Usage: SETPERFORM <Controller#> MNPDELAY <Delay> [nologs]\n"
            " Usage: SETPERFORM <Controller#> DPO <Enable | Disable> [nologs]\n"
            " Example: SETPERFORM 1 MNPDELAY 30 \n"
            " Example: SETPERFORM 1 DPO enable \n");
        printHelpSeparator();
        put(" Change a controller's performance settings.\n");
        put(SettingLines);
        return;
    }
    const bool both = controllerType == 0;
    put(" Usage: SETPERFORM <Controller#> <Performance Mode> [nologs]\n");
    if (both)
        put(" Usage: SETPERFORM <Controller#> MNPDELAY <Delay> [no logs]\n"
            " Usage: SETPERFORM <Controller#> DPO <Enable | Disable> [no logs]\n");
    put(" Example: SETPERFORM 1 1 \n");
    if (both)
        put(" Example: SETPERFORM 1 MNPDELAY 30 \n"
            " Example: SETPERFORM 1 DPO enable \n");
    printHelpSeparator();
    put(both ? " Change a controller's performance mode or performance settings. Note that some performance modes may "
               "not be supported.\n"
             : " Change a controller's performance mode or performance settings.\n");
    put(" Some controllers do not support this operation.\n");
    put(ModeList);
    if (both)
        put(SettingLines);
}

int SetPerform::loadArguments(char** argv, int argc, NexlorPlugin* library)
{
    if (argc < 4)
        return 3;
    if (const int refused = parseControllerNumber(argv[2], adapterNumber, library))
        return refused;
    auto* controller = dynamic_cast<Adapter*>(Frontend::findController(library, adapterNumber));
    const bool second = isBrisnelController(controller);
    int next = 4;
    if (sameWord(argv[3], "DPO")) {
        form = Dpo;
        if (argc < 5)
            return 3;
        if (sameWord(argv[4], "ENABLE"))
            dpo = true;
        else if (sameWord(argv[4], "DISABLE"))
            dpo = false;
        else
            return 3;
        ++next;
    } else if (sameWord(argv[3], "MNPDELAY")) {
        form = MnpDelay;
        if (argc < 5)
            return 3;
        const int32_t value = ascii2int(argv[4]);
        if (value == INVALID)
            return 3;
        delay = static_cast<uint32_t>(value);
        if (delay > MaxDelay) {
            std::fputs("Monitor and performance delay is out of range. Valid range for delay is 0-1440 seconds.\n",
                       stdout);
            return 3;
        }
        ++next;
    } else {
        form = Mode;
        const int32_t number = ascii2int(argv[3]);
        if (number == INVALID)
            return 3;
        if (second) {
            printNotSupported();
            return 2;
        }
        mode = Performance::modeOfNumber(number);
        if (mode < 0)
            return 3;
    }
    if (form != Mode && !second) {
        printNotSupported();
        return 2;
    }
    if (next != argc)
        return 3;
    debugArgumentsValid(Word);
    return 0;
}

int SetPerform::execute(NexlorPlugin* library)
{
    debugExecuting(Word);
    const ControllerLookup found = lookUpController(library, adapterNumber, true);
    if (found.outcome != 0)
        return found.outcome;
    Adapter* controller = found.controller;
    const Addr address(static_cast<uint64_t>(adapterNumber));
    if (form == Dpo) {
        if (controller->getDegradedPerformanceOptimization() == dpo) {
            std::fputs(AlreadyConfigured, stdout);
            return 2;
        }
        returnCodes = library->setDegradedPerformanceOptimization(address, dpo);
        return 5;
    }
    if (form == MnpDelay) {
        if (static_cast<uint32_t>(controller->getMonitorAndPerformanceDelay()) == delay) {
            std::fputs(AlreadyConfigured, stdout);
            return 2;
        }
        returnCodes = library->setMNPDelay(address, delay);
        return 5;
    }
    if (featureOf(controller, featPerformanceMode) == 0) {
        printNotSupported(stderr);
        return 2;
    }
    if ((controller->getSupportedPerformanceModes() & (uint64_t(1) << mode)) == 0) {
        printNotSupported(stderr);
        return 17;
    }
    debugFeatureEnabled();
    if (featureOf(controller, featDDRCachePreservation) == 1 && controller->getDdrCacheState() == 1) {
        std::fputs("SetPerform operation is not allowed because the controller is in the preserved state.\n", stdout);
        return 2;
    }
    if (controller->getPerformanceMode() == mode) {
        std::printf("Controller %d is already configured for %s.\n", adapterNumber + 1, configuredName(mode));
        return 2;
    }
    returnCodes = library->setPerformanceMode(address, static_cast<EnumPerformanceMode>(mode));
    return 5;
}
