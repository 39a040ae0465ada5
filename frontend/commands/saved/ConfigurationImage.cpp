/*
 * Reads the controller number and file path of the image commands, checking the controller before
 * the count of words.
 */
#include "frontend/commands/saved/ConfigurationImage.h"

#include "frontend/checks/ControllerChecks.h"
#include "frontend/commands/QelmFunction.h"
#include "frontend/tree/TreeLookup.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"

namespace Frontend {

int loadImageArguments(const char* commandWord, char** argv, int argc, NexlorPlugin* library,
                       int32_t& adapterNumber, std::string& path)
{
    // Cleared first, so a refused call leaves no path from an earlier one.
    path.clear();
    if (argc < 4)
        return 3;
    const int outcome = parseControllerNumber(argv[2], adapterNumber, library);
    if (outcome != 0)
        return outcome;
    if (isBrisnelController(controllerAt(library, adapterNumber))) {
        printNotSupported();
        return 2;
    }
    // Exactly four words pass, as in "RESTORE 1 veldran.cfg" with the program's name before it.
    if (argc > 4)
        return 3;
    path = argv[3];
    debugArgumentsValid(commandWord);
    return 0;
}

} // namespace Frontend
