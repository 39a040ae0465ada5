/*
 * Holds the first steps shared by the PBSI commands: one function decides whether a command may go
 * on, the other fetches the record. Callers run pbsiCommandOutcome first, as readPbsiState makes
 * no checks itself.
 */
#include "frontend/commands/controller/PbsiCurrentState.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/commands/QelmFunction.h"
#include "frontend/commands/controller/SwitchWords.h"

namespace Frontend {

namespace {
}

int pbsiCommandOutcome(NexlorPlugin* library, int32_t number, const char* commandWord)
{
    debugExecuting(commandWord);
    if (Switches::systemTreeOutcome(library) != 0)
        return 1;
    const ControllerLookup found = lookUpController(library, number, false);
    if (found.outcome != 0)
        return found.outcome;
    if (featureOf(found.controller, featPBSISupport) != 1) {
        printNotSupported();
        return 2;
    }
    return 0;
}

PbsiState readPbsiState(NexlorPlugin* library, int32_t number)
{
    PbsiState state;
    state.record.subCommand = 0;
    // The library's answer is kept beside the record, so callers can test result before using the
    // fields.
    state.result = library->getPbsiConfiguration(Addr(static_cast<uint64_t>(number)), state.record);
    return state;
}

} // namespace Frontend
