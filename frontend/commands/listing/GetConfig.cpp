#include "frontend/commands/listing/GetConfig.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Interface/objects/logical/Array.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/settings/Globals.h"
#include "frontend/tree/TreeLookup.h"
#include "frontend/printers/ChannelPrinter.h"
#include "frontend/printers/ControllerPrinter.h"
#include "frontend/printers/LogicalDrivePrinter.h"
#include "frontend/printers/PrintLines.h"
#include "frontend/tree/ObjectsBelow.h"
#include "frontend/printers/SegmentPrinter.h"

#include <cstdio>

namespace {

constexpr const char* Word = "GETCONFIG";
constexpr const char* NotSupported = "The requested feature is not supported on this controller.\n";

// One option of the help: its example and its line, and the variants
// (HBA mode, first family, second family) that show it.
struct HelpOption {
    const char* example;
    const char* line;
    bool hba;
    bool firstFamily;
    bool secondFamily;
};

constexpr HelpOption HelpOptions[] = {
    {" Example: GETCONFIG 1 AD", "    Option  AD  : Adapter information only", true, true, true},
    {" Example: GETCONFIG 1 LD", "            LD  : Logical device information only", false, true, true},
    {" Example: GETCONFIG 1 LD 0",
     "            LD# : Optionally display information about the specified logical device", false,
     true, true},
    {" Example: GETCONFIG 1 AR ", "            AR  : Array information only", false, false, true},
    {" Example: GETCONFIG 1 AR 0 ",
     "            AR# : Optionally display information about the specified array", false, false,
     true},
    {" Example: GETCONFIG 1 PD ", "            PD  : Physical device information only", true, true,
     true},
    {" Example: GETCONFIG 1 MC ", "            MC  : Tembra 3.0 information only", false, true, false},
    {" Example: GETCONFIG 1 CN ", "            CN  : Connector information for ostquin only", true,
     true, true},
    {" Example: GETCONFIG 1 AL ", "            AL  : All information (optional)", true, true, true},
};

bool optionShown(const HelpOption& option)
{
    if (controllerMode == 3)
        return option.hba;
    if (controllerType == 1)
        return option.firstFamily;
    if (controllerType == 2)
        return option.secondFamily;
    return true;
}

const char* usageLine()
{
    if (controllerMode == 3)
        return " Usage: GETCONFIG <Controller#> [AD | PD | CN | [AL]] [nologs]";
    if (controllerType == 1)
        return " Usage: GETCONFIG <Controller#> [AD | LD [LD#] | PD | MC | CN | [AL]] [nologs]";
    if (controllerType == 2)
        return " Usage: GETCONFIG <Controller#> [AD | LD [LD#] | AR [AR#] | PD | CN | [AL]] [nologs]";
    return " Usage: GETCONFIG <Controller#> [AD | LD [LD#] | AR [AR#] | PD | MC | CN | [AL]] [nologs]";
}

void sectionHeader(const char* title)
{
    const std::string rule = std::string(70, '-') + "\n";
    std::fprintf(stdout, "%s%s\n%s", rule.c_str(), title, rule.c_str());
}

bool sameText(const std::string& a, const char* b)
{
    return sameWord(a.c_str(), b);
}

} // namespace

int GetConfig::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void GetConfig::menuEntry()
{
    printMenuLine(Word, "prints controller information");
}

void GetConfig::displayHelp()
{
    std::fprintf(stdout, "%s\n", usageLine());
    std::fprintf(stdout, "%s\n", " Example: GETCONFIG 1 ");
    for (const HelpOption& option : HelpOptions)
        if (optionShown(option))
            std::fprintf(stdout, "%s\n", option.example);
    std::fprintf(stdout, " %s\n\n", std::string(83, '=').c_str());
    std::fputs(" Prints controller configuration information.\n\n", stdout);
    for (const HelpOption& option : HelpOptions)
        if (optionShown(option))
            std::fprintf(stdout, "%s\n", option.line);
}

int GetConfig::loadAdapterNumberArgs(char** argv, int argc)
{
    if (argc < 3)
        return 3;
    int32_t number = ascii2int(argv[2]);
    if (number == INVALID)
        return 3;
    adapterNumber = number - 1;
    return 0;
}

int GetConfig::loadArguments(char** argv, int argc, NexlorPlugin*)
{
    if (loadAdapterNumberArgs(argv, argc) != 0)
        return 3;
    mode = All;
    if (argc >= 4) {
        const char* word = argv[3];
        int maximum = 4;
        if (sameWord(word, "ad"))
            mode = Controller;
        else if (sameWord(word, "ld"))
            mode = LogicalDrives, maximum = 5;
        else if (sameWord(word, "pd"))
            mode = PhysicalDevices;
        else if (sameWord(word, "al"))
            mode = All;
        else if (sameWord(word, "mc"))
            mode = TembraDevice;
        else if (sameWord(word, "cn"))
            mode = Connectors;
        else if (sameWord(word, "ar"))
            mode = Arrays, maximum = 5;
        else
            return 3;
        if (argc > maximum)
            return 3;
        if (argc == 5) {
            int32_t number = ascii2int(argv[4]);
            if (number == INVALID)
                return 3;
            if (mode == LogicalDrives) {
                mode = OneLogicalDrive;
                logicalDriveNumber = number;
            } else {
                mode = OneArray;
                arrayNumber = number;
            }
        }
    }
    debugArgumentsValid(Word);
    return 0;
}

int GetConfig::printArrays(Adapter* controller)
{
    if (!isBrisnelController(controller))
        return 0;
    if (controllerMode == 3)
        return mode == All ? 0 : (std::fputs(NotSupported, stdout), 2);
    sectionHeader("Array Information");
    // Every array looks up its logical drives and the devices of its chunks.
    const Listing::ObjectsBelowMemo searches;
    int printed = 0;
    for (Array* array : Listing::below<Array>(controller, "Array", true)) {
        if (sameText(array->arrayType, "Cache"))
            continue;
        if (mode == OneArray && array->getAddr().getArrayID() != static_cast<uint64_t>(arrayNumber))
            continue;
        printArray(array);
        ++printed;
    }
    if (printed == 0) {
        if (mode == OneArray)
            std::fprintf(stdout, "Array number %u does not exist\n", static_cast<unsigned>(arrayNumber));
        else
            std::fputs("   No arrays configured\n", stdout);
    }
    std::fputs("\n", stdout);
    return 0;
}

int GetConfig::printLogicalDrives(Adapter* controller)
{
    if (controllerMode == 3)
        return mode == All ? 0 : (std::fputs(NotSupported, stdout), 2);
    sectionHeader("Logical Device Information");
    // Every logical drive looks for the controller's arrays.
    const Listing::ObjectsBelowMemo searches;
    std::vector<LogicalDrive*> drives = Listing::below<LogicalDrive>(controller, "LogicalDrive", true);
    bool printedOne = false;
    for (LogicalDrive* drive : drives) {
        if (mode == OneLogicalDrive &&
            drive->getAddr().getLogicalDriveID() != static_cast<uint64_t>(logicalDriveNumber))
            continue;
        printLogicalDrive(drive);
        printedOne = true;
    }
    if (mode == OneLogicalDrive && !printedOne)
        std::fprintf(stdout, "Logical device number %u does not exist\n",
                     static_cast<unsigned>(logicalDriveNumber));
    if (drives.empty())
        std::fputs("   No logical devices configured\n", stdout);
    std::fputs("\n", stdout);
    return 0;
}

void GetConfig::printPhysicalDevices(Adapter* controller)
{
    sectionHeader("Physical Device Information");
    // Every drive's location looks for the controller's enclosures.
    const Listing::ObjectsBelowMemo searches;
    std::vector<Channel*> channels = Listing::below<Channel>(controller, "Channel", true);
    if (!channels.empty()) {
        if (channels.front()->getChannelType() == 4)
            printSASPhysicalDevices(controller);
        else
            for (Channel* channel : channels)
                printChannel(controller, channel);
    }
    std::fputs("\n", stdout);
}

int GetConfig::printTembraDevice(Adapter* controller)
{
    if (isBrisnelController(controller)) {
        if (mode == All)
            return 0;
        std::fputs(NotSupported, stdout);
        return 2;
    }
    if (featureOf(controller, featTB3Supported) != 1) {
        if (mode == All)
            return 0;
        std::fputs("The controller does not support Tembra \n", stdout);
        return 2;
    }
    sectionHeader("Tembra 3.0 Information");
    bool found = false;
    for (LogicalDrive* drive : Listing::below<LogicalDrive>(controller, "LogicalDrive", true)) {
        if (drive->isTembra) {
            printTembra(drive);
            found = true;
            break;
        }
    }
    if (!found)
        std::fputs(" No Tembra 3.0 found\n", stdout);
    std::fputs("\n", stdout);
    return 0;
}

void GetConfig::printBackupUnitWarnings(Adapter* controller)
{
    if (featureOf(controller, featSuperCapManager) == 0)
        return;
    const int supercap = controller->getSuperCapBUFuelStatus();
    if (supercap == 7)
        Listing::write("WARNING: Supercap Health Low! Please replace QBK-310/310LP kit pack.\n");
    else if (supercap == 8)
        Listing::write("FATAL ERROR: Supercap Dead! Please replace QBK-310/310LP kit pack immediately\n");
    if (controller->getSuperCapBUStatus() == 3) {
        if (controller->getSuperCapBUStorageStatus() == 3)
            Listing::write("FATAL ERROR! Backup Unit failed. Please replace QBK-310/310LP kit immediately.\n");
        else if (supercap == 3 || supercap == 4)
            Listing::write("FATAL ERROR! Supercap failed. Please replace QBK-310/310LP kit immediately.\n");
    }
    if (controller->getSuperCapBUFuelCurrentTemp() > controller->getSuperCapBUFuelTempThreshold())
        Listing::write("WARNING: Supercap exceeded threshold temperature\n");
}

int GetConfig::printConnectorSection(Adapter* controller)
{
    if (featureOf(controller, featOstquinSupport) == 1) {
        printConnectors(controller);
        std::fputs("\n", stdout);
        return 0;
    }
    if (mode == All)
        return 0;
    std::fputs("CN option is not allowed in this controller.\n", stdout);
    return 2;
}

int GetConfig::execute(NexlorPlugin* library)
{
    debugExecuting(Word);
    if (QELM_DEBUG != 0)
        std::fprintf(stderr, "mode: 0x%x\n", mode);
    auto* controller = dynamic_cast<Adapter*>(Frontend::findController(library, adapterNumber));
    if (controller == nullptr)
        return 6;
    CONFIGOUT = stdout;
    if (mode == All || mode == Controller) {
        sectionHeader("Controller Information");
        printAdapter(controller);
        std::fputs("\n", stdout);
    }
    if (mode == All || mode == OneArray || mode == Arrays)
        if (printArrays(controller) != 0)
            return 2;
    if (mode == All || mode == OneLogicalDrive || mode == LogicalDrives)
        if (printLogicalDrives(controller) != 0)
            return 2;
    if (mode == All || mode == PhysicalDevices)
        printPhysicalDevices(controller);
    if (mode == All || mode == TembraDevice)
        if (printTembraDevice(controller) != 0)
            return 2;
    printBackupUnitWarnings(controller);
    if (mode == All || mode == Connectors)
        if (printConnectorSection(controller) != 0)
            return 2;
    return 0;
}
