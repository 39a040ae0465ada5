#include "frontend/commands/logical/SplitMirror.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Interface/objects/logical/Array.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/settings/Globals.h"
#include "frontend/tree/TreeLookup.h"

#include <cstdio>

namespace {

constexpr const char* Word = "SPLITMIRROR";
constexpr const char* Primary = "Split Mirror Set Primary";
constexpr const char* Backup = "Split Mirror Set Backup";
constexpr const char* BackupOrphan = "Split Mirror Set Backup Orphan";

constexpr const char* Actions[] = {"SplitWithBackup", "Remirror", "Rollback", "ActivateBackup"};
constexpr int Remirror = 1;
constexpr int Rollback = 2;
constexpr int ActivateBackup = 3;

void put(const char* text)
{
    std::fputs(text, stdout);
}

} // namespace

int SplitMirror::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void SplitMirror::menuEntry()
{
    printMenuLine(Word, "manages splitting and backup of a mirror");
}

void SplitMirror::displayHelp()
{
    put(" Usage: SPLITMIRROR <Controller#> ARRAY <Array#> SPLITWITHBACKUP\n"
        " Usage: SPLITMIRROR <Controller#> ARRAY <Array#> REMIRROR\n"
        " Usage: SPLITMIRROR <Controller#> ARRAY <Array#> ROLLBACK\n"
        " Usage: SPLITMIRROR <Controller#> ARRAY <Array#> ACTIVATEBACKUP\n"
        " Example: SPLITMIRROR 1 ARRAY 0 SPLITWITHBACKUP \n"
        " Example: SPLITMIRROR 1 ARRAY 0 REMIRROR \n"
        " Example: SPLITMIRROR 1 ARRAY 0 ROLLBACK \n"
        " Example: SPLITMIRROR 1 ARRAY 0 ACTIVATEBACKUP \n");
    printHelpSeparator();
    put(controllerType == 2 ? " Splits an array that consists of one or more RAID 1, RAID 10, RAID 1(ZDQ) or RAID10(ZDQ)\n"
                            : " Splits an array that consists of one or more RAID 1, RAID 1, RAID 1(ZDQ) or RAID10(ZDQ)\n");
    put(" logical devices into two new arrays with identical contents.\n");
    printHelpNoteBothFamilies();
    put("    ARRAY <Array#>   : The array to be operated on.\n"
        "    SPLITWITHBACKUP  : Splits a RAID 1, RAID 10, RAID 1 (ZDQ) or RAID 10 (ZDQ) array into a primary\n"
        "                       array and a backup array. A RAID 1 or RAID 10 array gives a RAID 0 primary,\n"
        "                       a RAID 1(ZDQ) array a RAID 1 primary and a RAID 10 (ZDQ) array a RAID 1+0\n"
        "                       primary. The backup array always holds RAID 0 logical devices. The primary\n"
        "                       array stays visible to the operating system, the backup array is hidden.\n"
        "    REMIRROR         : Remirrors the array and preserve the existing data. Discard the backup array.\n"
        "    ROLLBACK         : Remirrors the array and rollback to the contents of the backup array. Discard existing data.\n"
        "                       Not recommended while the operating system is online or the logical devices are mounted.\n"
        "    ACTIVATEBACKUP   : Activates the backup array. This option makes the backup array fully accessible to the operating system.\n");
    if (controllerType == 1)
        put(" * Controller(s) detected do not support this operation.\n");
}

int SplitMirror::loadArguments(char** argv, int argc, NexlorPlugin* library)
{
    if (argc <= 5)
        return 3;
    const int outcome = parseControllerNumber(argv[2], adapterNumber, library);
    if (outcome != 0)
        return outcome;
    Adapter* controller = Frontend::controllerAt(library, adapterNumber);
    if (!isBrisnelController(controller)) {
        printNotSupported();
        return 2;
    }
    if (!sameWord(argv[3], "ARRAY"))
        return 3;
    arrayNumber = ascii2int(argv[4]);
    if (arrayNumber == INVALID)
        return 3;
    if (Frontend::arrayAt(controller, static_cast<uint64_t>(arrayNumber)) == nullptr) {
        std::printf("Array number %u does not exist\n", static_cast<unsigned>(arrayNumber));
        return 2;
    }
    action = -1;
    for (int i = 0; i < 4; ++i)
        if (sameWord(argv[5], Actions[i]))
            action = i;
    if (action < 0 || argc != 6)
        return 3;
    debugArgumentsValid(Word);
    return 0;
}

int SplitMirror::execute(NexlorPlugin* library)
{
    debugExecuting(Word);
    Adapter* controller = Frontend::controllerAt(library, adapterNumber);
    if (controller == nullptr)
        return 6;
    if (Array* array = Frontend::arrayAt(controller, static_cast<uint64_t>(arrayNumber))) {
        const std::string& type = array->arrayType;
        if ((action == Remirror || action == Rollback) && type != Primary) {
            std::printf("The featured operation is supported only on array of type %s \n", Primary);
            return 2;
        }
        if (action == ActivateBackup && type == Backup) {
            std::printf("The featured operation is supported only on array of type %s %s \n", Primary, BackupOrphan);
            return 2;
        }
    }
    Addr address(static_cast<uint64_t>(adapterNumber));
    address.setArrayID(static_cast<uint64_t>(arrayNumber));
    returnCodes = library->splitMirrorBackup(address, static_cast<EnumSplitMirrorAction>(action));
    return 5;
}
