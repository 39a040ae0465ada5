#include "frontend/commands/drives/AtaPassword.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/commands/drives/RunningTask.h"
#include "frontend/prompts/Prompts.h"
#include "frontend/settings/Globals.h"
#include "frontend/tree/TreeLookup.h"

#include <cstdio>

namespace {

constexpr const char* Word = "ATAPASSWORD";
constexpr int PasswordWord = 4;

void put(const char* text)
{
    std::fputs(text, stdout);
}

} // namespace

int AtaPassword::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void AtaPassword::menuEntry()
{
    printMenuLine(Word, "setting password on a physical drive");
}

void AtaPassword::displayHelp()
{
    put("Usage: ATAPASSWORD <Controller#> SET <NEW PASSWORD> <Channel# ID#> [nologs]\n"
        "Usage: ATAPASSWORD <Controller#> CLEAR <CURRENT PASSWORD> <Channel# ID#> [nologs]\n"
        "Example: ATAPASSWORD 1 SET mypassword 0 0\n"
        "Example: ATAPASSWORD 1 CLEAR mypassword 0 0\n");
    printHelpSeparator();
    put(" Settings of password on the physical drive for secure erase\n");
    if (controllerType == 0)
        put(" Some controllers do not support this operation.\n\n");
    else if (controllerType == 2)
        put("\n");
    put(" SET:  Sets password.\n"
        " CLEAR:  Clears password.\n");
    if (controllerType == 2)
        put("\n");
}

int AtaPassword::loadArguments(char** argv, int argc, NexlorPlugin*)
{
    setPassword = false;
    passwordText.clear();
    // The password leaves the argument vector before anything else is
    // checked, so that no later refusal leaves it readable.
    if (argc > PasswordWord)
        passwordText.take(argv[PasswordWord]);
    if (argc <= 6)
        return 3;
    const int32_t controller = ascii2int(argv[2]);
    if (controller == INVALID)
        return 3;
    adapterNumber = controller - 1;
    // Only SET and CLEAR: a mistyped word must not clear the password
    // with the new one taken for the current.
    if (sameWord(argv[3], "SET"))
        setPassword = true;
    else if (!sameWord(argv[3], "CLEAR"))
        return 3;
    channelId = ascii2int(argv[5]);
    deviceId = ascii2int(argv[6]);
    if (channelId == INVALID || deviceId == INVALID || argc != 7)
        return 3;
    debugArgumentsValid(Word);
    return 0;
}

int AtaPassword::execute(NexlorPlugin* library)
{
    debugExecuting(Word);
    Adapter* controller = Frontend::controllerAt(library, adapterNumber);
    if (controller == nullptr) {
        put("The device specified does not exist.\n");
        return 2;
    }
    PhysicalDevice* device =
        Frontend::deviceAt(controller, static_cast<uint64_t>(channelId), static_cast<uint64_t>(deviceId));
    if (device == nullptr)
        return 4;
    auto* drive = dynamic_cast<HardDrive*>(device);
    if (drive == nullptr || !drive->ataSecuritySupport || drive->getInterfaceType() != CHANNEL_TYPE_SATA) {
        std::fputs("The requested feature is not supported on this device.\n", stderr);
        return 2;
    }
    Addr address(static_cast<uint64_t>(adapterNumber));
    address.setChannelID(static_cast<uint64_t>(channelId));
    address.setDeviceID(static_cast<uint64_t>(deviceId));
    if (Frontend::firstTaskRunning(library, address)) {
        std::printf("Task is running on physical device %d. Veldran cannot perform specified task on this device.\n",
                    static_cast<int>(deviceId));
        return 2;
    }
    put(setPassword ? "Setting the ATA security password on the SATA harddrive \n"
                    : "Clearing the ATA security password on the SATA harddrive\n");
    if (!userwarning("\nAre you sure you want to continue?\n"))
        return 2;
    returnCodes = library->configureATAPassword(address, passwordText.data(), setPassword);
    passwordText.clear();
    return 5;
}
