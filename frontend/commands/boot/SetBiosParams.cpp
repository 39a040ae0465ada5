#include "frontend/commands/boot/SetBiosParams.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/messages/DisplayTexts.h"
#include "frontend/prompts/Prompts.h"
#include "frontend/settings/Globals.h"

#include <cstdio>

namespace {

constexpr const char* Word = "SETBIOSPARAMS";

enum class Takes { OnOff, Backplane, Count };

// The keywords in help order, with the value each takes, the command the
// controller is given and the help lines.
struct KeywordRow {
    const char* word;
    SetBiosParams::Keyword keyword;
    Takes takes;
    int command; // EnumSetBiosParamsCommand (-1: not a BIOS command)
    const char* usage;
    const char* example;
    const char* explanation;
};

constexpr KeywordRow Keywords[] = {
    {"BIOSHALTONMISSINGDRIVECOUNT", SetBiosParams::HaltOnMissingDriveCount, Takes::Count, 4,
     " Usage: SETBIOSPARAMS <Controller#> BIOSHALTONMISSINGDRIVECOUNT <count> \n",
     " Example: SETBIOSPARAMS 1 BIOSHALTONMISSINGDRIVECOUNT 3\n",
     " BIOSHALTONMISSINGDRIVECOUNT : The number of missing drives at which the BIOS halts.\n"
     "                               The value should be between 1 and 255.\n"},
    {"DISPLAYPDONPOST", SetBiosParams::DisplayPdOnPost, Takes::OnOff, 2,
     " Usage: SETBIOSPARAMS <Controller#> DISPLAYPDONPOST [enable| disable]  \n",
     " Example: SETBIOSPARAMS 1 DISPLAYPDONPOST enable\n",
     " DISPLAYPDONPOST             : Enable  - Physical drives are displayed during POST.\n"
     "                               Disable - Physical drives are not displayed during POST.\n"},
    {"RUNTIMEBIOS", SetBiosParams::RuntimeBios, Takes::OnOff, 0,
     " Usage: SETBIOSPARAMS <Controller#> RUNTIMEBIOS [enable| disable]  \n",
     " Example: SETBIOSPARAMS 1 RUNTIMEBIOS enable\n",
     " RUNTIMEBIOS                 : Enable  - The controller BIOS is loaded at boot time.\n"
     "                               Disable - The controller BIOS is not loaded at boot time.\n"},
    {"ARRAYBBSSUPPORT", SetBiosParams::ArrayBbsSupport, Takes::OnOff, 1,
     " Usage: SETBIOSPARAMS <Controller#> ARRAYBBSSUPPORT [enable| disable]  \n",
     " Example: SETBIOSPARAMS 1 ARRAYBBSSUPPORT disable\n",
     " ARRAYBBSSUPPORT             : Enable  - Arrays are listed as boot devices.\n"
     "                               Disable - Arrays are not listed as boot devices.\n"},
    {"BACKPLANEMODE", SetBiosParams::BackplaneMode, Takes::Backplane, 3,
     " Usage: SETBIOSPARAMS <Controller#> BACKPLANEMODE <mode>  \n",
     " Example: SETBIOSPARAMS 1 BACKPLANEMODE 0\n",
     " BACKPLANEMODE               : The backplane mode of the controller.\n"
     "                               0 - IBPI\n"
     "                               1 - SGPIO\n"
     "                               3 - Disabled\n"},
    {"POSTPROMPTTIMEOUT", SetBiosParams::PostPromptTimeout, Takes::Count, -1,
     " Usage: SETBIOSPARAMS <Controller#> POSTPROMPTTIMEOUT <timeout> \n",
     " Example: SETBIOSPARAMS 1 POSTPROMPTTIMEOUT 10\n",
     " POSTPROMPTTIMEOUT           : Changes the F1/F2 POST prompt timeout for the controller during system boot.\n"
     "                               The value should be between 1 and 255.\n"},
};

const KeywordRow& rowOf(SetBiosParams::Keyword keyword)
{
    for (const KeywordRow& row : Keywords)
        if (row.keyword == keyword)
            return row;
    return Keywords[0];
}

int32_t valueFor(Takes takes, const char* word)
{
    switch (takes) {
    case Takes::OnOff:
        if (sameWord(word, "Enable"))
            return 1;
        return sameWord(word, "Disable") ? 0 : INVALID;
    case Takes::Backplane: {
        const int32_t mode = ascii2int(word);
        return mode == 0 || mode == 1 || mode == 3 ? mode : INVALID;
    }
    case Takes::Count: {
        const int32_t count = ascii2int(word);
        return count >= 1 && count <= 255 ? count : INVALID;
    }
    }
    return INVALID;
}

} // namespace

int SetBiosParams::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void SetBiosParams::menuEntry()
{
    printMenuLine(Word, "changes adapter BIOS settings");
}

void SetBiosParams::displayHelp()
{
    auto shown = [](const KeywordRow& row) {
        if (controllerType == 2)
            return row.keyword == PostPromptTimeout;
        return controllerType == 0 || row.keyword != PostPromptTimeout;
    };
    for (const KeywordRow& row : Keywords)
        if (shown(row))
            std::fputs(row.usage, stdout);
    for (const KeywordRow& row : Keywords)
        if (shown(row))
            std::fputs(row.example, stdout);
    std::fputs(" Changes controller's BIOS settings.\n", stdout);
    if (controllerType != 2)
        std::fputs(" Some controllers do not support this operation.\n", stdout);
    for (const KeywordRow& row : Keywords)
        if (shown(row))
            std::fputs(row.explanation, stdout);
}

int SetBiosParams::loadArguments(char** argv, int argc, NexlorPlugin* library)
{
    if (argc < 4)
        return 3;
    if (const int refused = parseControllerNumber(argv[2], adapterNumber, library))
        return refused;
    for (const KeywordRow& row : Keywords) {
        if (!sameWord(argv[3], row.word))
            continue;
        if (argc < 5)
            return 3;
        keyword = row.keyword;
        value = valueFor(row.takes, argv[4]);
        return value == INVALID ? 3 : 0;
    }
    return 3;
}

int SetBiosParams::execute(NexlorPlugin* library)
{
    const ControllerLookup found = lookUpController(library, adapterNumber, false);
    if (found.outcome != 0)
        return found.outcome;
    Adapter* controller = found.controller;
    const Addr address(static_cast<uint64_t>(adapterNumber));
    if (keyword == PostPromptTimeout) {
        if (!isBrisnelController(controller)) {
            printFamilyRefused();
            return 2;
        }
        if (controller->getPostPromptTimeout() == value) {
            std::printf("The post prompt timeout is already at %d seconds.\n", static_cast<int>(value));
            return 2;
        }
        returnCodes = library->setPostPromptTimeOut(address, static_cast<unsigned>(value));
        return returnCodes.ReturnCode == 0 ? 0 : 5;
    }
    if (isBrisnelController(controller)) {
        printFamilyRefused();
        return 2;
    }
    if (featureOf(controller, featCtrlASettings) == 0) {
        std::fputs("Setting the BIOS parameters in not supported on this controller.\n", stdout);
        return 2;
    }
    const int number = adapterNumber + 1;
    auto alreadyOnOff = [&](bool current) {
        if (current != (value != 0))
            return false;
        std::printf(current ? "Setting is already enabled for controller %d.\n"
                            : "Setting is already disabled for controller %d.\n",
                    number);
        return true;
    };
    switch (keyword) {
    case RuntimeBios:
        if (alreadyOnOff(controller->getRunTimeBIOSEnabled()))
            return 2;
        break;
    case ArrayBbsSupport:
        if (alreadyOnOff(controller->getArrayBBSSupportEnabled()))
            return 2;
        break;
    case DisplayPdOnPost:
        if (alreadyOnOff(controller->getPhysicalDrivesDisplayedDuringPOSTEnabled()))
            return 2;
        break;
    case BackplaneMode:
        if (controller->getBackplaneMode() == value) {
            std::printf("The backplane mode is already in %s mode.\n", getBackplaneModeString(value));
            return 2;
        }
        break;
    case HaltOnMissingDriveCount:
        if (controller->getBiosHaltOnMissingDriveCount() == value) {
            std::printf("The number of drives for halting BIOS is already set to %d.\n", static_cast<int>(value));
            return 2;
        }
        break;
    case PostPromptTimeout:
        break;
    }
    if (!userwarning("\nAre you sure you want to continue?\n"))
        return 2;
    const KeywordRow& row = rowOf(keyword);
    // The controller's own operation: an exception ends it as the
    // library's frame would.
    try {
        returnCodes = controller->invokeSetBiosParamsCommand(static_cast<EnumSetBiosParamsCommand>(row.command),
                                                             row.takes == Takes::OnOff && value != 0,
                                                             static_cast<int>(value));
    } catch (...) {
        returnCodes = Ret(-13);
    }
    if (returnCodes.ReturnCode != 0)
        return 5;
    if (keyword == BackplaneMode)
        std::fputs("You must restart the system for new backplane mode to take effect.\n", stdout);
    return 0;
}
