/*
 * Replaces a controller's configuration with the image in a file. execute puts every check before
 * the first change: the user's consent, the file's size and content, the controller's presence and
 * a trial read of its present image. Only then does clearConfiguration delete the logical drives
 * and make the drives ready, after which the image is sent. loadArguments must have set the
 * controller number and path first, and returnCodes holds the result of the last library call that
 * was stored.
 */
#include "frontend/commands/saved/Restore.h"

#include "RaidLib/types/Buffer.h"
#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "common/streams/RegularFileReading.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/settings/Globals.h"
#include "frontend/prompts/Prompts.h"
#include "frontend/tree/TreeLookup.h"
#include "frontend/commands/saved/CommandAddresses.h"
#include "frontend/commands/saved/ConfigurationImage.h"
#include "frontend/tree/ObjectsBelow.h"
#include "platform/Kernel.h"
#include "platform/KernelStreams.h"

#include <cstdio>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr const char* Word = "RESTORE";
constexpr int UserConfigurationSource = 2;

void put(const char* text)
{
    std::fputs(text, stdout);
}

// Closes the file on every return from execute; unique_ptr does not call it for a null pointer, so
// fclose never gets one.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

int Restore::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void Restore::menuEntry()
{
    printMenuLine(Word, "restores a configuration from a saved file");
}

void Restore::displayHelp()
{
    if (controllerType < 0 || controllerType > 2)
        return;
    put(" Usage: RESTORE <Controller#> <Filename> [noprompt] [nologs]\n"
        " Example: RESTORE 1 veldran.cfg\n");
    printHelpSeparator();
    put("\n Restore the controller's configuration from the\n"
        " configuration in a file.  The current configuration\n"
        " will be deleted.  A reboot will be required for\n"
        " the configuration change to take effect.\n\n");
    if (controllerType != 2)
        put(" Some controllers do not support this operation.\n\n");
    put("    Filename:  Name of the file to read the configuration from.\n"
        "    noprompt:  Don't prompt for confirmation.\n");
    if (controllerType == 2)
        put("\n * Controller(s) detected do not support this operation.\n");
}

int Restore::loadArguments(char** argv, int argc, NexlorPlugin* library)
{
    return Frontend::loadImageArguments(Word, argv, argc, library, adapterNumber, path);
}

int Restore::execute(NexlorPlugin* library)
{
    debugExecuting(Word);
    // A refusal ends the command before the file is opened or the controller asked for anything.
    if (!userwarning("WARNING: All data and partitions on all configured logical devices will be lost!\nDo you wish to "
                     "continue?\n"))
        return 2;
    // Only a regular file is an image: a FIFO, a device (whose zeros would
    // read as an image) or a folder is refused before anything is read.
    int error = 0;
    std::unique_ptr<std::FILE, FileCloser> file(Common::openRegularStream(path, error));
    if (file == nullptr) {
        if (Common::noRegularFile(error))
            std::printf("%s\n", Common::unreadFileText(path, error).c_str());
        else
            std::printf("Cannot open \"%s\"\n", path.c_str());
        return 1;
    }
    // BACKUP writes an image and nothing more: a longer file is no image
    // of a controller's, and none of it reaches one.
    struct stat info {};
    const int descriptor = Platform::streamDescriptor(file.get());
    // Only a size above 131,072 bytes is refused here. When the descriptor or fstat fails the size
    // stays unknown, and the full read below decides alone.
    if (descriptor >= 0 && Platform::current().fstat(descriptor, info) == 0 &&
        static_cast<unsigned long long>(info.st_size) > Frontend::ConfigurationImageSize) {
        std::printf("The file \"%s\" is larger than a configuration image (%lu bytes); it is not read.\n",
                    path.c_str(), Frontend::ConfigurationImageSize);
        return 1;
    }
    Buffer image(Frontend::ConfigurationImageSize);
    // The image must fill the buffer: a file of 131,071 bytes gives a short count and ends here,
    // while the controller is still untouched.
    if (std::fread(image.data, 1, Frontend::ConfigurationImageSize, file.get()) != Frontend::ConfigurationImageSize) {
        std::printf("Unable to read the configuration from \"%s\"\n", path.c_str());
        return 1;
    }
    // Looked up again, since the library calls below need a controller that is still in the tree.
    if (Frontend::controllerAt(library, adapterNumber) == nullptr)
        return 6;
    const Addr controllerAddress = Frontend::controllerAddress(adapterNumber);
    // The controller must be able to hand out its own image before any of
    // its logical drives goes: one that cannot would lose them and then
    // refuse the image as well.
    Buffer current(Frontend::ConfigurationImageSize);
    // Only the return code of this read matters; the bytes in current are not used afterwards.
    current.Clear();
    returnCodes = library->getControllerConfiguration(controllerAddress, current);
    if (returnCodes.ReturnCode != 0)
        return 5;
    // Must come before the image is sent; any outcome but 0 ends the command with the image
    // unsent.
    const int cleared = clearConfiguration(library);
    if (cleared != 0)
        return cleared;
    returnCodes = library->setControllerConfiguration(
        controllerAddress, static_cast<EnumConfigurationSource>(UserConfigurationSource), image);
    if (returnCodes.ReturnCode == 0)
        put("Configuration restored.\nThe system must be rebooted for the restored configuration to take effect.\n");
    // Returned for success and failure alike; the printed message and returnCodes tell them apart.
    return 5;
}

int Restore::clearConfiguration(NexlorPlugin* library)
{
    Adapter* controller = Frontend::controllerAt(library, adapterNumber);
    // The numbers first: a deletion may read the tree afresh.
    std::vector<uint64_t> numbers;
    for (LogicalDrive* drive : Listing::below<LogicalDrive>(controller, "LogicalDrive", false))
        numbers.push_back(drive->getAddr().getLogicalDriveID());
    // Stops at the first failed deletion and undoes nothing: of three drives with the second
    // failing, the first is gone, the third untouched, and 5 keeps execute from sending the image.
    for (uint64_t number : numbers) {
        const Addr address = Frontend::logicalDriveAddress(adapterNumber, number);
        // The result of the abort is not looked at; the deletion is tried whatever it gives.
        library->abortTask(address, 0);
        returnCodes = library->deleteLogicalDrive(address);
        if (returnCodes.ReturnCode != 0)
            return 5;
    }
    // The deletions changed the configuration, so it is read anew, and the controller is looked up
    // again because the earlier pointer may no longer belong to the tree.
    library->getSystemConfig();
    controller = Frontend::controllerAt(library, adapterNumber);
    if (controller == nullptr)
        return 1;
    for (HardDrive* drive : Listing::below<HardDrive>(controller, "HardDrive", false)) {
        // A drive already in the ready state needs no call, so only the others can fail here. With
        // no drives left to change the result is 0.
        if (drive->getState() == PD_STATE_READY)
            continue;
        returnCodes = library->setDeviceState(Frontend::deviceAddress(adapterNumber, *drive), PD_STATE_READY);
        if (returnCodes.ReturnCode != 0)
            return 5;
    }
    return 0;
}
