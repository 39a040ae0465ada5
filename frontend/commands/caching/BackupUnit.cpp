#include "frontend/commands/caching/BackupUnit.h"

#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/records/controller/BackupUnitResponse.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/settings/Globals.h"

#include <cstdio>

namespace {
constexpr const char* Word = "BACKUPUNIT";
constexpr int32_t BackupUnitReset = 1;
// The reset carries no sub-command of its own.
constexpr int32_t NoSubCommand = 0;
} // namespace

int BackupUnit::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void BackupUnit::menuEntry()
{
    printMenuLine(Word, "operations for Backup unit");
}

void BackupUnit::displayHelp()
{
    std::fputs(" Usage: BACKUPUNIT <Controller#>  RESET [nologs]\n", stdout);
    printHelpSeparator();
    std::fputs("  RESET:  Resets the backup unit.\n"
               " Some controllers do not support this operation.\n\n",
               stdout);
}

int BackupUnit::loadArguments(char** argv, int argc, NexlorPlugin*)
{
    if (argc != 4)
        return 3;
    if (const int refused = parseControllerNumber(argv[2], adapterNumber))
        return refused;
    return sameWord(argv[3], "RESET") ? 0 : 3;
}

int BackupUnit::execute(NexlorPlugin* library)
{
    const ControllerLookup found = lookUpController(library, adapterNumber, false);
    if (found.outcome != 0)
        return found.outcome;
    if (featureOf(found.controller, featTarnweldCommand) == 0) {
        printNotSupported();
        return 2;
    }
    BuOperationResponseStruct response{};
    returnCodes = found.controller->executeBackupUnitOperation(static_cast<EnumBackupUnitCommand>(BackupUnitReset),
                                                               static_cast<EnumBackupUnitSubComamnd>(NoSubCommand),
                                                               response);
    if (returnCodes.ReturnCode != 0)
        return 5;
    std::fputs("\nWARNING: You must restart the system for backup unit changes to take effect.\n", stdout);
    return 0;
}
