/*
 * Helpers shared by controller commands for reading switch words, naming modes and finding the
 * controller to act on. Those that parse or check a controller report 0 to let the command go on,
 * and another number for the caller to return as its outcome. The parsing helpers serve the
 * loading step, while controllerToChange looks the controller up again for execution.
 */
#include "frontend/commands/controller/SwitchWords.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/commands/QelmFunction.h"
#include "frontend/tree/TreeLookup.h"

namespace Switches {

int32_t onOffWord(const char* word)
{
    if (sameWord(word, "On"))
        return 1;
    return sameWord(word, "Off") ? 0 : INVALID;
}

int32_t enableDisableWord(const char* word)
{
    if (sameWord(word, "ENABLE"))
        return 1;
    return sameWord(word, "DISABLE") ? 0 : INVALID;
}

// The first matching entry wins. A number without one gives "Unknown" and not null, so callers can
// print the result straight away.
const char* modeNameIn(const ModeName* names, size_t count, int mode)
{
    for (size_t i = 0; i < count; ++i)
        if (names[i].mode == mode)
            return names[i].name;
    return "Unknown";
}

int parseAndFindController(char** argv, int32_t& adapterNumber, NexlorPlugin* library, Adapter*& controller)
{
    controller = nullptr;
    if (const int refused = parseControllerNumber(argv[2], adapterNumber, library))
        return refused;
    controller = dynamic_cast<Adapter*>(Frontend::findController(library, adapterNumber));
    // The dynamic_cast yields null both when no controller was found and when the object is no
    // Adapter; either gives 6.
    return controller == nullptr ? 6 : 0;
}

int parseFirstFamilyController(char** argv, int32_t& adapterNumber, NexlorPlugin* library)
{
    Adapter* controller = nullptr;
    if (const int refused = parseAndFindController(argv, adapterNumber, library, controller))
        return refused;
    if (isBrisnelController(controller)) {
        printNotSupported();
        return 2;
    }
    return 0;
}

int parseControllerAndFlag(char** argv, int argc, int32_t& adapterNumber, int32_t (*word)(const char*), bool& flag)
{
    if (argc != 4)
        return 3;
    if (const int refused = parseControllerNumber(argv[2], adapterNumber))
        return refused;
    const int32_t value = word(argv[3]);
    if (value == INVALID)
        return 3;
    // The flag is written only once everything was accepted; on a refusal it keeps its old value,
    // though adapterNumber may already have changed.
    flag = value == 1;
    return 0;
}

SettingTarget controllerToChange(NexlorPlugin* library, int32_t number, const char* commandWord, bool refuseHbaMode)
{
    debugExecuting(commandWord);
    SettingTarget target;
    const ControllerLookup found = lookUpController(library, number, false);
    target.outcome = found.outcome;
    target.controller = found.controller;
    // The outcome is tested first, so the mode is asked only of a controller whose lookup
    // succeeded. Callers must check outcome before using controller.
    if (target.outcome == 0 && refuseHbaMode && refusedForHbaMode(target.controller))
        target.outcome = 2;
    return target;
}

int systemTreeOutcome(NexlorPlugin* library)
{
    unsigned long count = 0;
    // A null library and a failed count both give 1. The count itself is not used, so finding no
    // controllers is not treated as a failure here.
    return library != nullptr && library->getControllerCount(count).ReturnCode == 0 ? 0 : 1;
}

} // namespace Switches
