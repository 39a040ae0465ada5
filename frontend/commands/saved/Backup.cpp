/*
 * Saves a controller's configuration image to a file, but only when the controller, its logical
 * drives and its physical devices pass a state check. loadArguments fills adapterNumber and path,
 * which execute then uses. The order in execute matters: state check, then reading the image into
 * memory, then opening the file, so a refusal or a failed read happens before the target file is
 * involved.
 */
#include "frontend/commands/saved/Backup.h"

#include "RaidLib/types/Buffer.h"
#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/objects/Adapter.h"
#include "RaidModel/Interface/objects/LogicalDrive.h"
#include "RaidModel/Interface/objects/PhysicalDevice.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/messages/DisplayTexts.h"
#include "frontend/settings/Globals.h"
#include "frontend/tree/TreeLookup.h"
#include "frontend/commands/saved/CommandAddresses.h"
#include "frontend/commands/saved/ConfigurationImage.h"
#include "frontend/tree/ObjectsBelow.h"
#include "frontend/files/UnwrittenFile.h"
#include "common/streams/NamedFileWriting.h"
#include "common/streams/ReplacedFile.h"

#include <cstdio>

namespace {

constexpr const char* Word = "BACKUP";
// Logical drive and physical device states are separate scales: 2 is the good state for the first
// and a failed one for the second.
constexpr int Optimal = 2;
constexpr int DeviceFailed = 2;
constexpr int DeviceUnsupported = 8;

void put(const char* text)
{
    std::fputs(text, stdout);
}

} // namespace

int Backup::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void Backup::menuEntry()
{
    printMenuLine(Word, "saves the current configuration to a file");
}

void Backup::displayHelp()
{
    // Any controllerType outside 0 to 2 prints no help at all; type 2 still shows the usage,
    // followed by a note that the operation is not supported.
    if (controllerType < 0 || controllerType > 2)
        return;
    put(" Usage: BACKUP <Controller#> <File Name> [nologs]\n"
        " Example: BACKUP 1 C:\\abc.txt\n");
    printHelpSeparator();
    put("\n Save the controller's current configuration to a file.\n");
    constexpr const char* FileLine = "    File Name:  Name of the file to save the configuration to.\n";
    if (controllerType == 0) {
        put(" Some controllers do not support this operation.\n\n");
        put(FileLine);
    } else if (controllerType == 1) {
        put(FileLine);
    } else {
        put("\n");
        put(FileLine);
        put("\n * Controller(s) detected do not support this operation.\n");
    }
}

int Backup::loadArguments(char** argv, int argc, NexlorPlugin* library)
{
    return Frontend::loadImageArguments(Word, argv, argc, library, adapterNumber, path);
}

// Prints the reason for each refusal itself; execute only adds a closing line. A missing
// controller or a nonzero controller status ends the check at once, before any drive is looked at.
bool Backup::isGoodConfiguration(NexlorPlugin* library)
{
    put("\n");
    Adapter* controller = Frontend::controllerAt(library, adapterNumber);
    if (controller == nullptr) {
        put("Invalid controller number.\n");
        return false;
    }
    const int status = controller->getAdapterStatus();
    if (status != 0) {
        // adapterNumber counts from zero while users count from one, so adapterNumber 0 is shown
        // as Controller 1.
        std::printf("Controller %d status: %s.\n", static_cast<int>(adapterNumber) + 1, getAdapterStatus(status));
        return false;
    }
    // From here on a bad state clears the flag without leaving the loop, so one run names every
    // drive and device that stands in the way.
    bool good = true;
    // Logical drives must be exactly Optimal; any other state blocks the backup.
    for (LogicalDrive* drive : Listing::below<LogicalDrive>(controller, "LogicalDrive", false))
        if (drive->getState() != Optimal) {
            std::printf("Logical device %d status: %s.\n", static_cast<int>(drive->getAddr().getLogicalDriveID()),
                        getLogicalState(drive->getState(), drive->getSubState()));
            good = false;
        }
    // Physical devices are judged the other way round: only states 2 and 8 block the backup, and
    // every other state passes.
    for (PhysicalDevice* device : Listing::below<PhysicalDevice>(controller, "PhysicalDevice", false))
        if (device->getState() == DeviceFailed || device->getState() == DeviceUnsupported) {
            std::printf("Physical device %u,%u status: %s.\n", static_cast<unsigned>(device->getAddr().getChannelID()),
                        static_cast<unsigned>(device->getAddr().getDeviceID()), getPhysicalState(device->getState()));
            good = false;
        }
    return good;
}

int Backup::execute(NexlorPlugin* library)
{
    debugExecuting(Word);
    if (!isGoodConfiguration(library)) {
        put("The current configuration is not optimal.\n");
        return 2;
    }
    if (Frontend::controllerAt(library, adapterNumber) == nullptr)
        return 6;
    // The whole image is held in memory first, so an error from the controller returns 5 before
    // the file at path is opened.
    Buffer image(Frontend::ConfigurationImageSize);
    image.Clear();
    returnCodes = library->getControllerConfiguration(Frontend::controllerAddress(adapterNumber), image);
    if (returnCodes.ReturnCode != 0)
        return 5;
    // The image takes the file's place only once all of it is written: a
    // failed backup keeps the one before.
    Common::ReplacedFile file(path, 0666);
    // An open failure is reported apart from a write failure, with its own reason text, though
    // both return 1.
    if (!file.isOpen()) {
        std::printf("Cannot open \"%s\".\n", path.c_str());
        std::printf("%s\n", Common::unopenedFileText(path, file.error()).c_str());
        return 1;
    }
    const size_t length = static_cast<size_t>(image.length);
    // commit runs only after write has succeeded, since || stops at the first failure;
    // file.error() then supplies the reason for whichever step failed.
    if (!file.write(image.data, length) || !file.commit()) {
        std::printf("Unable to write the configuration to \"%s\".\n", path.c_str());
        sayNotWrittenWhole(path, file.error());
        return 1;
    }
    return 0;
}
