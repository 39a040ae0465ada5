#include "frontend/commands/boot/SetBoot.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/messages/DisplayTexts.h"
#include "frontend/settings/Globals.h"
#include "frontend/prompts/Prompts.h"
#include "frontend/tree/TreeLookup.h"
#include "frontend/commands/saved/CommandAddresses.h"
#include "frontend/commands/boot/NamedHardDrive.h"

#include <cstdio>

namespace {

constexpr const char* Word = "SETBOOT";
constexpr int Optimal = 2;
constexpr int TypeNone = 3;
constexpr const char* AlreadySet = "The selected device is already set to the requested boot type. \n";

struct BootTypeWord {
    const char* word;
    int type;
};
constexpr BootTypeWord BootTypes[] = {{"Primary", 1}, {"Secondary", 2}, {"None", 3}};

// The texts a controller gives a boot volume it does not have: "None",
// and the back ends' not-applicable texts.
constexpr const char* NoVolumeTexts[] = {"None", "NA", "Not Applicable", ""};

bool namesAVolume(const std::string& text)
{
    for (const char* none : NoVolumeTexts)
        if (text == none)
            return false;
    return true;
}

void put(const char* text)
{
    std::fputs(text, stdout);
}

void deviceLines()
{
    put("    Channel# ID#  : Channel and ID of the physical device to mark boot status.\n");
}

} // namespace

int SetBoot::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void SetBoot::menuEntry()
{
    printMenuLine(Word, "marks a device bootable");
}

void SetBoot::displayHelp()
{
    if (controllerMode == 3) {
        put(" Usage: SETBOOT <Controller#> DEVICE <Channel# ID#> TYPE <Boot Type> [nologs] \n"
            " Usage: SETBOOT <Controller#> ENABLE \n"
            " Example: SETBOOT 1 DEVICE 0 5 TYPE primary \n"
            " Example: SETBOOT 1 ENABLE \n");
        printHelpSeparator();
        put(" Mark a physical device to be the bootable device.\n"
            " Set the controller as a boot controller. \n");
        deviceLines();
        put("    TYPE <Boot Type> : Primary, Secondary or None for the physical device.\n"
            "    ENABLE        : Sets the controller as a boot controller.\n");
        return;
    }
    if (controllerType == 1) {
        put(" Usage: SETBOOT <Controller#> LOGICALDRIVE <LogicalDrive#> [nologs] \n"
            " Example: SETBOOT 1 LOGICALDRIVE 0\n"
            " Example: SETBOOT 1 ENABLE \n");
        printHelpSeparator();
        put(" Mark a logical device to be the bootable device.\n"
            "    LogicalDrive# : Number of the logical device to mark boot status.\n");
        return;
    }
    put(" Usage: SETBOOT <Controller#> LOGICALDRIVE <LogicalDrive#> [TYPE <Mode>] [nologs] \n"
        " Usage: SETBOOT <Controller#> DEVICE <Channel# ID#> TYPE <Boot Type> [nologs] \n"
        " Usage: SETBOOT <Controller#> ENABLE \n"
        " Example: SETBOOT 1 LOGICALDRIVE 0 TYPE primary \n"
        " Example: SETBOOT 1 DEVICE 0 5 TYPE primary \n"
        " Example: SETBOOT 1 ENABLE \n");
    printHelpSeparator();
    put(" Mark a logical device/physical device to be the bootable device.\n"
        " Set the controller as a boot controller. \n"
        "    LogicalDrive# : Number of the logical device to mark boot status.\n");
    deviceLines();
    put("    TYPE <Mode>   : Primary, Secondary or None for the logical device/physical device.\n"
        "    ENABLE        : Sets the controller as a boot controller.\n");
}

int SetBoot::loadArguments(char** argv, int argc, NexlorPlugin*)
{
    enable = logicalDriveTarget = deviceTarget = bootable = false;
    bootType = 0;
    if (argc <= 3)
        return 3;
    const int32_t controller = ascii2int(argv[2]);
    if (controller == INVALID)
        return 3;
    adapterNumber = controller - 1;
    int next = 0;
    if (sameWord(argv[3], "ENABLE")) {
        if (argc != 4)
            return 3;
        enable = true;
        debugArgumentsValid(Word);
        return 0;
    }
    if (sameWord(argv[3], "LOGICALDRIVE")) {
        if (argc < 5 || (logicalDrive = ascii2int(argv[4])) == INVALID)
            return 3;
        logicalDriveTarget = true;
        next = 5;
    } else if (sameWord(argv[3], "DEVICE")) {
        if (argc < 6 || (channel = ascii2int(argv[4])) == INVALID || (device = ascii2int(argv[5])) == INVALID)
            return 3;
        deviceTarget = true;
        next = 6;
    } else {
        return 3;
    }
    bootable = true;
    if (argc != next + 2 || !sameWord(argv[next], "TYPE"))
        return 3;
    for (const BootTypeWord& entry : BootTypes)
        if (sameWord(argv[next + 1], entry.word))
            bootType = entry.type;
    if (bootType == 0)
        return 3;
    debugArgumentsValid(Word);
    return 0;
}

int SetBoot::execute(NexlorPlugin* library)
{
    debugExecuting(Word);
    Adapter* controller = Frontend::controllerAt(library, adapterNumber);
    if (controller == nullptr)
        return 6;
    if (enable) {
        if (controller->getBootController()) {
            put("The selected controller is already a boot controller.\n");
            return 2;
        }
        returnCodes = library->setBootController(Frontend::controllerAddress(adapterNumber));
        return 5;
    }
    if (logicalDriveTarget)
        return executeLogicalDrive(library, controller);
    return executeDevice(library, controller);
}

bool SetBoot::confirmBootType(Adapter* controller, int currentType)
{
    if (bootType == TypeNone) {
        std::printf("The selected device is already set to boot type %s. The existing boot type will be erased and the "
                    "new configuration will be applied. \n",
                    getStringForBootVolumeType(currentType));
    } else {
        const bool primary = bootType == 1;
        const std::string& volume = primary ? controller->getPrimaryBootVolume() : controller->getSecondaryBootVolume();
        if (namesAVolume(volume))
            std::printf("The boot type %s is already set for %s. Setting this device as boot device will overwrite the "
                        "existing setting. \n",
                        primary ? "Primary" : "Secondary", volume.c_str());
    }
    return userwarning("Do you wish to change the boot type of the selected device. \n");
}

int SetBoot::executeLogicalDrive(NexlorPlugin* library, Adapter* controller)
{
    const bool second = isBrisnelController(controller);
    if (!second) {
        if (featureOf(controller, featMarkArrayBootable) == 0) {
            printNotSupported(stderr);
            return 2;
        }
        debugFeatureEnabled();
    }
    LogicalDrive* drive = Frontend::logicalDriveAt(controller, static_cast<uint64_t>(logicalDrive));
    unsigned long limit = controller->getMaxTopLevelLogicalDrives() < 0
                              ? 0
                              : static_cast<unsigned long>(controller->getMaxTopLevelLogicalDrives());
    if (featureOf(controller, featSimpleVolumeMode) != 0 && controller->getFunctionalMode() == 4)
        limit = controller->getMaxSimpleVolumes();
    if (drive == nullptr || static_cast<unsigned long>(logicalDrive) >= limit) {
        std::fprintf(stderr, "Logical device %u does not exist.\n", static_cast<unsigned>(logicalDrive));
        return 2;
    }
    if (!second) {
        printFamilyRefused();
        return 2;
    }
    if (drive->getState() != Optimal) {
        std::fputs("The logical device must be in the optimal state.\n", stderr);
        return 2;
    }
    if (bootType == drive->bootType) {
        put(AlreadySet);
        return 2;
    }
    if (!confirmBootType(controller, drive->bootType))
        return 2;
    returnCodes = library->setLogicalDriveBootable(Frontend::logicalDriveAddress(adapterNumber, logicalDrive), true,
                                                   static_cast<EnumBootVolumeType>(bootType));
    return 5;
}

int SetBoot::executeDevice(NexlorPlugin* library, Adapter* controller)
{
    if (!isBrisnelController(controller)) {
        printNotSupported(stderr);
        return 2;
    }
    HardDrive* drive = Frontend::namedHardDrive(controller, channel, device);
    if (drive == nullptr)
        return 2;
    if (bootType == drive->bootType) {
        put(AlreadySet);
        return 2;
    }
    const int connectorMode = drive->hdConnFunctionalMode;
    if (connectorMode != 1 && connectorMode != 3) {
        std::printf("This operation is supported as the device %d is not connected to HBA or Mixed Mode(Ostquin) "
                    "connector. \n",
                    static_cast<int>(device));
        return 2;
    }
    const int state = drive->getState();
    if (state == 0 || state == 10) {
        if (!confirmBootType(controller, drive->bootType))
            return 2;
        returnCodes = library->setHardDriveBootable(Frontend::deviceAddress(adapterNumber, channel, device),
                                                    static_cast<EnumBootVolumeType>(bootType));
        return 5;
    }
    if (state == 1) {
        put("The selected physical device is part of a logical device or assigned as spare. The requested task cannot be "
            "initiated.");
        return 2;
    }
    put("The selected device can not be made bootable.\n");
    return 2;
}
