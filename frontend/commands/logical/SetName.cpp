#include "frontend/commands/logical/SetName.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/commands/drives/RunningTask.h"
#include "frontend/settings/Globals.h"
#include "frontend/tree/TreeLookup.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* Word = "SETNAME";
constexpr size_t NameLimit = 16;

bool blank(const char* text)
{
    for (; *text != '\0'; ++text)
        if (*text != ' ')
            return false;
    return true;
}

} // namespace

int SetName::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void SetName::menuEntry()
{
    printMenuLine(Word, "renames a logical device given its logical device number");
}

void SetName::displayHelp()
{
    std::fputs(" Usage: SETNAME <Controller#> LOGICALDRIVE <LogicalDrive#> <New Name> [nologs]\n"
               " Example: SETNAME 1 LOGICALDRIVE 0 LD123 \n",
               stdout);
    printHelpSeparator();
    std::fputs("\n Rename a logical device.\n\n"
               "    LogicalDrive# : Number of the logical device to be renamed\n"
               "    New Name      : New name of the logical device.\n",
               stdout);
}

int SetName::loadArguments(char** argv, int argc, NexlorPlugin* library)
{
    newName = nullptr;
    if (argc <= 4)
        return 3;
    const int32_t controller = ascii2int(argv[2]);
    if (controller == INVALID || !sameWord(argv[3], "LOGICALDRIVE"))
        return 3;
    adapterNumber = controller - 1;
    logicalDrive = ascii2int(argv[4]);
    if (logicalDrive == INVALID || argc == 5)
        return 3;
    const char* name = argv[5];
    if (checkNameRange(name) == INVALID) {
        std::fputs("\nOne or more characters in the logical device name is invalid.\n", stderr);
        return 3;
    }
    if (blank(name)) {
        std::fputs("\nLogical device name cannot be blank.\n", stderr);
        return 3;
    }
    if (std::strlen(name) > NameLimit) {
        std::fprintf(stderr, "\nLogical device name must be no more than %d characters\n", static_cast<int>(NameLimit));
        return 3;
    }
    Adapter* found = Frontend::controllerAt(library, adapterNumber);
    if (found == nullptr)
        return 6;
    for (LogicalDrive* drive : Frontend::logicalDrivesOf(found))
        if (sameWord(drive->getName(), name)) {
            std::fputs("\nThere exists another logical device with that name.\n", stderr);
            return 3;
        }
    if (argc > 6)
        return 3;
    newName = name;
    debugArgumentsValid(Word);
    return 0;
}

int SetName::execute(NexlorPlugin* library)
{
    debugExecuting(Word);
    Adapter* controller = Frontend::controllerAt(library, adapterNumber);
    LogicalDrive* drive = Frontend::logicalDriveAt(controller, static_cast<uint64_t>(logicalDrive));
    if (drive == nullptr) {
        std::fputs("Logical device does not exist.\n", stderr);
        return 2;
    }
    const int state = drive->getState();
    if (state == 1) {
        std::fputs("Logical device is in failed state. Setname operation cannot be performed on failed logical device.\n",
                   stderr);
        return 2;
    }
    if (state == 4 || state == 6 || state == 9) {
        std::fputs("Reconfiguring logical devices cannot be renamed.\n", stderr);
        return 2;
    }
    Addr address(static_cast<uint64_t>(adapterNumber));
    address.setLogicalDriveID(static_cast<uint64_t>(logicalDrive));
    if (Frontend::firstTaskRunning(library, address)) {
        std::fputs("There is a task running on the logical device.  Cannot alter the configuration.\n", stderr);
        return 2;
    }
    returnCodes = drive->setName(newName);
    return 5;
}
