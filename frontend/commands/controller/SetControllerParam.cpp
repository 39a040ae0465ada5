/*
 * Changes one setting of one controller per call, driven by a table that ties each parameter word
 * to its enum value, its accepted values and its help lines. loadArguments looks the word up in
 * that table and leaves the parameter and its number in the object; execute then reads both, so it
 * must run after a successful load. execute compares the request with what the controller reports
 * and calls the library setter only when they differ. An unknown parameter word or value ends in
 * 3, a refused or needless change in 2, and a failed setter in 5.
 */
#include "frontend/commands/controller/SetControllerParam.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/commands/controller/SwitchWords.h"
#include "frontend/messages/DisplayTexts.h"
#include "frontend/settings/Globals.h"
#include "frontend/messages/FlagTexts.h"

#include <cstdio>

namespace {

constexpr const char* Word = "SETCONTROLLERPARAM";

// The parameter words, what value each takes and its help lines.
struct ParameterRow {
    const char* word;
    SetControllerParam::Parameter parameter;
    bool onOff;            // ENABLE or DISABLE
    int32_t allowed[6];    // the numbers it takes (onOff: unused)
    // Needed because the unused places of allowed are zero-filled and 0 is itself a legal number:
    // {0, 1} is stored as 0, 1, 0, 0, 0, 0, and the count of 2 stops the search after the second.
    int allowedCount;
    const char* usage;
    const char* example;
    const char* explanation;
};

// Row order is the order of the help output. A new parameter needs a row here, an enumerator in
// the header and a case in execute; allowed has room for six numbers.
constexpr ParameterRow Parameters[] = {
    {"QUEUEDEPTH", SetControllerParam::QueueDepth, false, {0, 2, 4, 8, 16, 32}, 6,
     " Usage: SETCONTROLLERPARAM <Controller#> QUEUEDEPTH <QDepth> [nologs]\n",
     " Example: SETCONTROLLERPARAM 1 QUEUEDEPTH 16 \n",
     "    QUEUEDEPTH          : Sets the queue depth of the controller.\n"
     "                          Valid values are 0, 2, 4, 8, 16, 32. A value of 0 indicates automatic queue depth.\n"},
    {"RAID1WRITEBUFFERING", SetControllerParam::Raid1WriteBuffering, true, {}, 0,
     " Usage: SETCONTROLLERPARAM <Controller#> RAID1WRITEBUFFERING <Enable | Disable> [nologs]\n",
     " Example: SETCONTROLLERPARAM 1 RAID1WRITEBUFFERING enable \n",
     "    RAID1WRITEBUFFERING : Enables or disables the write buffering of RAID 1 logical devices.\n"},
    {"SPAREACTIVATIONMODE", SetControllerParam::SpareActivationMode, false, {0, 1}, 2,
     " Usage: SETCONTROLLERPARAM <Controller#> SPAREACTIVATIONMODE <Mode> [nologs]\n",
     " Example: SETCONTROLLERPARAM 1 SPAREACTIVATIONMODE 0 \n",
     "    SPAREACTIVATIONMODE : Sets when a spare is activated.\n"
     "                          0 - Activate on failure\n"
     "                          1 - Activate on predictive failure\n"},
    {"ELEVATORSORT", SetControllerParam::ElevatorSort, true, {}, 0,
     " Usage: SETCONTROLLERPARAM <Controller#> ELEVATORSORT <Enable | Disable> [nologs]\n",
     " Example: SETCONTROLLERPARAM 1 ELEVATORSORT disable \n",
     "    ELEVATORSORT        : Enables or disables the elevator sort of the controller.\n"},
    {"LATENCY", SetControllerParam::Latency, false, {0, 1, 2, 3, 4, 5}, 6,
     " Usage: SETCONTROLLERPARAM <Controller#> LATENCY <Latency> [nologs]\n",
     " Example: SETCONTROLLERPARAM 1 LATENCY 2 \n",
     "    LATENCY             : Sets the latency of the controller.\n"
     "                          0  - Disable(Default) \n"
     "                          1  - Low. Sets value to 250  \n"
     "                          2  - Medium. Sets value to 100 \n"
     "                          3  - High. Sets value to 50\n"
     "                          4  - Aggressive level 1. Sets value to 30 \n"
     "                          5  - Aggressive level 2. Sets value to 10 \n"},
};

} // namespace

int SetControllerParam::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void SetControllerParam::menuEntry()
{
    printMenuLine(Word, "sets the parameters of the controller");
}

void SetControllerParam::displayHelp()
{
    const bool hba = controllerMode == 3;
    // Decides which parameters the usage and explanation lists cover. In controllerMode 3 these
    // are the queue depth, the elevator sort and the latency; otherwise all five, less the RAID 1
    // write buffering when controllerType is 2.
    auto shown = [&](Parameter p) {
        if (hba)
            return p == QueueDepth || p == ElevatorSort || p == Latency;
        return !(controllerType == 2 && p == Raid1WriteBuffering);
    };
    for (const ParameterRow& row : Parameters)
        if (shown(row.parameter))
            std::fputs(row.usage, stdout);
    for (const ParameterRow& row : Parameters)
        if (shown(row.parameter) || (hba && controllerType != 2 && row.parameter == SpareActivationMode))
            std::fputs(row.example, stdout);
    printHelpSeparator();
    std::fputs(" Change a parameter of a controller.\n", stdout);
    // The note depends on a different type in each mode: with controllerMode 3 it appears for
    // types other than 2, otherwise for type 0 alone.
    const bool note = hba ? controllerType != 2 : controllerType == 0;
    if (note)
        std::fputs(" Some controllers do not support this operation.\n\n", stdout);
    for (const ParameterRow& row : Parameters)
        if (shown(row.parameter))
            std::fputs(row.explanation, stdout);
    if (!hba && controllerType == 1)
        std::fputs("\n * Controller(s) detected do not support this operation.\n", stdout);
}

int SetControllerParam::loadArguments(char** argv, int argc, NexlorPlugin* library)
{
    // Guards the reads of argv[2] to argv[4]; words after the fifth are neither read nor refused
    // here.
    if (argc < 5)
        return 3;
    if (const int refused = parseControllerNumber(argv[2], adapterNumber, library))
        return refused;
    for (const ParameterRow& row : Parameters) {
        if (!sameWord(argv[3], row.word))
            continue;
        parameter = row.parameter;
        if (row.onOff) {
            value = Switches::enableDisableWord(argv[4]);
            return value == INVALID ? 3 : 0;
        }
        value = ascii2int(argv[4]);
        // Exact match against the list, not a range: for QUEUEDEPTH, 16 passes at the fifth entry,
        // while 12 matches none and ends in 3.
        for (int i = 0; i < row.allowedCount; ++i)
            if (value == row.allowed[i])
                return 0;
        return 3;
    }
    return 3;
}

int SetControllerParam::execute(NexlorPlugin* library)
{
    const ControllerLookup found = lookUpController(library, adapterNumber, false);
    if (found.outcome != 0)
        return found.outcome;
    Adapter* controller = found.controller;
    if (!isBrisnelController(controller)) {
        printFamilyRefused();
        return 2;
    }
    const Addr address(static_cast<uint64_t>(adapterNumber));
    // Used by the on/off parameters and the spare activation mode, where value is 0 or 1; the
    // queue depth and the latency use value itself.
    const bool on = value != 0;
    // Each case checks for the value already in force and then returns 2 without calling the
    // setter. There is no default, so a parameter without a case would reach the final return with
    // no setter called.
    switch (parameter) {
    case QueueDepth:
        if (controller->getQueueDepth() == value) {
            std::fputs("The queue depth of the controller is already set to the value specified\n", stdout);
            return 2;
        }
        returnCodes = library->setQueueDepth(address, static_cast<EnumQueueDepth>(value));
        break;
    case Raid1WriteBuffering:
        // Asked before the current value, so a controller without the feature gets this text and
        // not a claim that the setting is already on or off.
        if (featureOf(controller, featRaid1WriteBufferingSupport) == 0) {
            std::fputs("Raid1WriteBuffering not supported by Controller\n", stdout);
            return 2;
        }
        if (controller->getRaid1WriteBuffering() == on) {
            std::printf("Raid1WriteBuffering is already set to %s\n", FlagTexts::enabled(on));
            return 2;
        }
        returnCodes = library->setRAID1WriteBuffering(address, on);
        break;
    case SpareActivationMode:
        // Mode 0 (on failure) is compared and sent as false, mode 1 (on predictive failure) as
        // true.
        if (controller->getAutoFailoverEnabled() == on) {
            std::printf("The parameter specified is already %s\n", FlagTexts::enabled(on));
            return 2;
        }
        returnCodes = library->setSpareActivationMode(address, on);
        break;
    case ElevatorSort:
        if (controller->getElevatorSort() == on) {
            std::printf("The parameter specified is already %s\n", FlagTexts::enabled(on));
            return 2;
        }
        returnCodes = library->setElevatorSort(address, on);
        break;
    case Latency:
        if (controller->getLatency() == value) {
            std::printf("The parameter specified is already %s\n", getLatencySettingString(value));
            return 2;
        }
        returnCodes = library->setLatency(address, static_cast<EnumLatencySetting>(value));
        break;
    }
    return returnCodes.ReturnCode == 0 ? 0 : 5;
}
