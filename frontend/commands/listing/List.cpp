#include "frontend/commands/listing/List.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/logical/Array.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "RaidModel/Interface/objects/physical/PhysicalDevice.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/messages/DisplayTexts.h"
#include "frontend/settings/Globals.h"
#include "frontend/tree/TreeLookup.h"
#include "frontend/printers/ControllerPrinter.h"
#include "frontend/printers/PrintLines.h"
#include "frontend/tree/ObjectsBelow.h"
#include "frontend/printers/SegmentPrinter.h"

#include <cstdio>
#include <string>

using Listing::format;

namespace {

constexpr const char* Word = "LIST";
constexpr int HbaMode = 2;
constexpr uint64_t PlaceholderAddress = 0xFFFF;

void rule()
{
    std::fprintf(stdout, "%s\n", std::string(70, '-').c_str());
}

// A titled section: a rule, the title, a rule, the column line and a rule.
void section(const char* title, const std::string& columns)
{
    rule();
    std::fprintf(stdout, "%s\n", title);
    rule();
    std::fputs(columns.c_str(), stdout);
    rule();
}

std::string label(const std::string& text)
{
    return formattedLabel(1, text);
}

std::string upper(std::string text)
{
    toUpper(text);
    return text;
}

void controllerLine(Adapter* a, long number)
{
    std::string wwn = a->getControllerWWN();
    if (!wwn.empty() && wwn[0] == '5')
        wwn = upper(wwn);
    std::fprintf(stdout, "%s: %s, %s, %s, %s, %s, %s\n", label(format("Controller %ld:", number)).c_str(),
                 getAdapterStatus(a->getAdapterStatus()), format("Slot %d", a->getPhysicalSlot()).c_str(),
                 getStringForAdapterMode(a->getFunctionalMode()), a->getDeviceName(),
                 upper(std::string(a->getSerialNumber()).substr(0, 32)).c_str(), wwn.c_str());
}

void controllerHeader()
{
    section("Controller Information", format("%s: %s, %s, %s, %s, %s, %s\n", label("Controller ID").c_str(), "Status",
                                             "Slot", "Mode", "Name", "SerialNumber", "WWN"));
}

std::string megabytesText(unsigned long long blocks, const std::string& blockSize)
{
    return format("%llu %s", arrayMegabytes(blocks, blockSize), "MB");
}

void listArrays(Adapter* a)
{
    section("Array Information", format("%s: %s (%s, %s, %s)\n", label("Array ID").c_str(), "Status", "Interface",
                                        "TotalSize MB", "FreeSpace MB"));
    for (Array* array : Listing::below<Array>(a, "Array", true))
        std::fprintf(stdout, "%s: %s (%s, %s, %s)\n",
                     label(format("Array %d", static_cast<int>(array->getAddr().getArrayID()))).c_str(),
                     array->status.c_str(), array->interfaceType.c_str(),
                     megabytesText(array->totalSize, array->blockSize).c_str(),
                     megabytesText(array->unUsedSpace, array->blockSize).c_str());
    std::fputs("\n", stdout);
}

void listLogicalDrives(Adapter* a)
{
    section("Logical Device Information", format("%s: %s (%s, %s, %s %s) %s\n", label("Logical ID").c_str(), "Status",
                                                 "RAID", "Interface", "Size", "MB", "Name"));
    for (LogicalDrive* drive : Listing::below<LogicalDrive>(a, "LogicalDrive", true))
        std::fputs(logicalDriveSummary(drive, drive->getAddr().getLogicalDriveID()).c_str(), stdout);
    std::fputs("\n", stdout);
}

const char* interfaceOf(PhysicalDevice* device)
{
    if (device->isInstanceOf("HardDrive")) {
        switch (device->getInterfaceType()) {
        case CHANNEL_TYPE_SATA:
        case CHANNEL_TYPE_SATA_SSD:
            return "SATA";
        case CHANNEL_TYPE_SAS:
        case CHANNEL_TYPE_SAS_SSD:
            return "SAS";
        default:
            return "";
        }
    }
    return device->isInstanceOf("SES2EnclosureDevice") ? "SES2" : "SAF-TE";
}

std::string sizeOf(PhysicalDevice* device)
{
    auto* drive = dynamic_cast<HardDrive*>(device);
    if (drive == nullptr)
        return "Not Applicable";
    return format("%lluMB", static_cast<unsigned long long>(drive->getSize()) * drive->blockSize / 1048576);
}

// A placeholder for a member that is missing has no place of its own and is
// not listed.
bool unattached(PhysicalDevice* device)
{
    return (device->getAddr().getChannelID() & 0xFFFF) == PlaceholderAddress ||
           (device->getDeviceID() & 0xFFFF) == PlaceholderAddress;
}

void listPhysicalDevices(Adapter* a)
{
    section("Physical Device Information", format("%s: %s (%s, %s, %s, %s, %s) %s\n", label("Physical ID").c_str(),
                                                  "State", "Interface", "SizeMB", "Vendor", "Model", "Type", "WWN"));
    for (PhysicalDevice* device : Listing::below<PhysicalDevice>(a, "PhysicalDevice", true)) {
        if (unattached(device))
            continue;
        const std::string name = format("Physical %d,%d", static_cast<int>(device->getAddr().getChannelID()),
                                        static_cast<int>(device->getDeviceID()));
        std::fprintf(stdout, "%s: %s (%s, %s, %s, %s, %s) %s\n", label(name).c_str(),
                     listedDeviceState(device, a).c_str(), interfaceOf(device), sizeOf(device).c_str(),
                     device->getVendor(), device->getModel(), getDeviceType(device->getDeviceType()),
                     device->getWwn());
    }
    std::fputs("\n", stdout);
}

} // namespace

int List::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void List::menuEntry()
{
    printMenuLine(Word, "lists all controllers connected to the system");
}

void List::displayHelp()
{
    std::fputs(" Usage: LIST [Controller#]\n Example: LIST 1\n", stdout);
    std::fprintf(stdout, " %s\n\n", std::string(83, '=').c_str());
    std::fputs(" Lists all controllers connected to the system.\n"
               " [Controller#] : Lists configuration of a controller in brief.\n",
               stdout);
}

int List::loadArguments(char** argv, int argc, NexlorPlugin*)
{
    if (argc > 3)
        return 3;
    controller = AllControllers;
    if (argc == 3) {
        const int32_t number = ascii2int(argv[2]);
        if (number == INVALID)
            return 3;
        controller = number - 1;
    }
    return 0;
}

int List::execute(NexlorPlugin* library)
{
    debugExecuting(Word);
    CONFIGOUT = stdout;
    return controller == AllControllers ? listAll(library) : listOne(library);
}

int List::listAll(NexlorPlugin* library)
{
    unsigned long count = 0;
    library->getControllerCount(count);
    if (count == 0)
        return 0;
    controllerHeader();
    for (unsigned long i = 0; i < count; ++i)
        if (auto* a = dynamic_cast<Adapter*>(Frontend::findController(library, static_cast<long>(i))))
            controllerLine(a, static_cast<long>(i) + 1);
    return 0;
}

int List::listOne(NexlorPlugin* library)
{
    auto* a = dynamic_cast<Adapter*>(Frontend::findController(library, controller));
    if (a == nullptr) {
        std::fputs("Invalid controller number.\n", stdout);
        return 2;
    }
    controllerHeader();
    controllerLine(a, static_cast<long>(controller) + 1);
    if (a->getFunctionalMode() != HbaMode) {
        listArrays(a);
        listLogicalDrives(a);
    }
    listPhysicalDevices(a);
    return 0;
}
