#include "frontend/commands/firmware/ImageUpdate.h"

#include "RaidLib/types/AddrCollection.h"
#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidLib/plugin/PhysicalDeviceOperations.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "common/streams/RegularFileReading.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/settings/Globals.h"
#include "frontend/output/OutputStreams.h"
#include "frontend/prompts/Prompts.h"
#include "frontend/messages/ResultMessages.h"
#include "frontend/tree/TreeLookup.h"
#include "platform/Kernel.h"

#include <cstdio>

namespace {

constexpr const char* Word = "IMAGEUPDATE";
constexpr int32_t SecondFamilyMinimumChunk = 32768;
constexpr int32_t SecondFamilyModes[] = {5, 7, 14, 239};
// Modes and buffer ids travel to the device as one byte.
constexpr int32_t LargestByte = 255;
constexpr uint8_t NoBufferId = 255;
constexpr unsigned SettleMilliseconds = 10000;

void put(const char* text)
{
    std::fputs(text, stdout);
}

bool secondFamilyMode(int32_t mode)
{
    for (int32_t allowed : SecondFamilyModes)
        if (allowed == mode)
            return true;
    return false;
}

// The device's own SAS download, or -1 where it has none.
Ret upgradeSas(PhysicalDevice* device, const char* path, int32_t chunk, uint8_t mode, uint8_t bufferId)
{
    auto* operations = dynamic_cast<SASDriveFirmwareOperations*>(device);
    if (operations == nullptr)
        return Ret(-1);
    return operations->upgradeSASDriveFirmware(path, static_cast<unsigned long>(chunk), mode, bufferId);
}

bool confirmed()
{
    put("\nUpdating a device with an invalid image file may render the device unusable. Please make sure you have the "
        "correct image file.\n\n"
        "You must restart the system for firmware updates to take effect.\n");
    return userwarning("\nAre you sure you want to continue?\n");
}

Ret protect(Adapter* controller, HardDrive* drive, bool on)
{
    AddrCollection drives;
    drives.addAddr(drive->getAddr());
    return controller->protectHardDriveSet(drives, false, on);
}

// Steps whose failure the error log names.
constexpr const char* ProtectStep = "The drive could not be protected for the update.";
constexpr const char* DownloadStep = "The device did not take the image.";
constexpr const char* ReleaseStep = "The drive could not be released after the update.";

// The failed step in the program's error log, followed by the library's
// message and the return record, as a failed library call of another
// command leaves them: the library's own logs are off while an image is
// written, so this is where the reason is kept. A code the library has no
// message for (a drive's refusal of a chunk is told by the code and the
// drive's sense) gets no message line: the record names it and its sense.
void logFailure(const char* step, const Ret& ret)
{
    qelmprintf(QELM_ERRORLOG, std::string("VELDRAN ") + Word + " ERROR: " + step);
    if (hasErrorMessage(ret))
        getErrorMessage(Word, ret);
    else
        logRet(ret);
}

// Releases the drive after its download; false, with the reason logged and
// the notice printed, when the adapter does not.
bool released(Adapter* controller, HardDrive* drive)
{
    const Ret release = protect(controller, drive, false);
    if (release.GetReturnCode() == 0)
        return true;
    logFailure(ReleaseStep, release);
    put("Unprotect failed on the HardDrive set\n");
    return false;
}

} // namespace

int ImageUpdate::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void ImageUpdate::menuEntry()
{
    printMenuLine(Word, "update physical device firmware");
}

void ImageUpdate::displayHelp()
{
    if (controllerType < 0 || controllerType > 2)
        return;
    if (controllerType == 2) {
        put(" Physical  Device Usage : IMAGEUPDATE <Controller#> DEVICE <Channel# ID# ChunkSize# Filename> [Mode#] [BufferID#] [noprompt]\n"
            " Example: IMAGEUPDATE 1 DEVICE 0 0 32768 C:\\ados.lod 5\n");
    } else {
        put(" Physical  Device Usage : IMAGEUPDATE <Controller#> DEVICE <Channel# ID# ChunkSize# Filename> [Mode#] [Rescan] [noprompt]\n"
            " Example: IMAGEUPDATE 1 DEVICE 0 0 16384 ados.lod 3\n");
    }
    printHelpSeparator();
    put("\n"
        "  DEVICE parameters\n"
        "    Channel# ID#      : Channel and ID of the device whose firmware will be updated\n");
    put(controllerType == 2
            ? "    ChunkSize#        : ChunkSize# is the chunk size in bytes to be used for firmware update.\n"
            : "    ChunkSize#        : ChunkSize# is the chunk size in bytes to be used for firmware update\n");
    put("    Filename          : Aboslute path of the device firmware update file\n");
    if (controllerType == 2) {
        put("    Mode#             : Mode# is the mode to be used for device firmware update.\n"
            "                        Values used for supported devices are\n"
            "                      :  5  -  Download microcode in single transfer and activate\n"
            "                      :  7  -  Download microcode using 'ChunkSize' byte chunks\n"
            "                      :  14 - Download microcode in 'chunkSize' byte chunks but do not activate\n"
            "                      :  239-Download microcode in 'chunkSize' byte chunks and activate\n"
            "    BufferID#         : BufferID# is mandatory for tape drive firmware update.\n"
            "    Example           : ... imageupdate 1 device 0 83 32768 C:\\ados.lod 5 8\n");
        return;
    }
    put("    Rescan            : Performs a rescan on available drives on the controller after the imageupdate is completed\n"
        "\n"
        "    Mode options for Physical Devices\n"
        "    =================================\n"
        "    Mode#             : Mode# is the mode to be used for device firmware update.\n"
        "                        Default values used for supported devices are\n");
    if (controllerType == 0)
        put("                        Some controllers do not support all the modes below.\n"
            "                      : SATA 3-Download with offsets and save image for immediate and future use\n"
            "                      :  5  -  Download microcode in single transfer and activate\n"
            "                      : SAS 7  -  Download microcode using 'ChunkSize' byte chunks\n"
            "                      :  14 - Download microcode in 'chunkSize' byte chunks but do not activate\n"
            "                      :  239-Download microcode in 'chunkSize' byte chunks and activate\n"
            " Some controllers do not support this operation.\n"
            "\n");
    else
        put("                      : SATA 3-Download with offsets and save image for immediate and future use\n"
            "                      : SAS  7-Download microcode with offsets, save, and activate\n");
    put("    Example           : ... imageupdate 1 device 0 83 16384 C:\\ados.lod 3\n");
}

int ImageUpdate::loadArguments(char** argv, int argc, NexlorPlugin* library)
{
    adapterNumber = Unset;
    deviceGiven = false;
    channel = device = Unset;
    chunkSize = 0;
    imagePath.clear();
    mode = -1;
    modeGiven = false;
    bufferId = Unset;
    bufferGiven = false;
    noquiesce = rescan = false;
    if (argc < 8 || argc > 13)
        return 3;
    const int found = parseControllerNumber(argv[2], adapterNumber, library);
    if (found != 0)
        return found;
    if (!sameWord(argv[3], "DEVICE"))
        return 3;
    deviceGiven = true;
    channel = ascii2int(argv[4]);
    device = ascii2int(argv[5]);
    chunkSize = ascii2int(argv[6]);
    if (channel == INVALID || device == INVALID || chunkSize == INVALID || chunkSize == 0)
        return 3;
    const bool second = isBrisnelController(Frontend::controllerAt(library, adapterNumber));
    if (second && chunkSize < SecondFamilyMinimumChunk) {
        std::printf("Chunk size input doesn't support value lesser than %d for Brisnel Controller \n",
                    static_cast<int>(SecondFamilyMinimumChunk));
        return 3;
    }
    imagePath = std::string(argv[7]).substr(0, MaxPathLength);
    int index = 8;
    if (index < argc && ascii2int(argv[index]) != INVALID) {
        mode = ascii2int(argv[index++]);
        if (mode > LargestByte || (second && !secondFamilyMode(mode)))
            return 3;
        modeGiven = true;
    }
    if (index < argc && ascii2int(argv[index]) != INVALID) {
        bufferId = ascii2int(argv[index++]);
        if (bufferId > LargestByte)
            return 3;
        bufferGiven = true;
    }
    if (index < argc && sameWord(argv[index], "forcelog"))
        ++index;
    if (index < argc && sameWord(argv[index], "noquiesce")) {
        noquiesce = true;
        ++index;
    }
    if (index < argc && sameWord(argv[index], "RESCAN")) {
        rescan = true;
        ++index;
    }
    if (index < argc && index == argc - 1 && sameWord(argv[index], "noprompt"))
        ++index;
    if (index != argc)
        return 3;
    if (QELM_DEBUG)
        std::fprintf(stderr, "%s: file: %s\n", Word, imagePath.c_str());
    debugArgumentsValid(Word);
    return 0;
}

bool ImageUpdate::chunkFits(Adapter* controller) const
{
    const uint32_t most = controller->getMaxPassthroughBufferSize();
    if (static_cast<int64_t>(most) >= chunkSize)
        return true;
    std::printf("Chunk size specified in the command is greater than the max supported value of %d bytes.\n",
                static_cast<int>(most));
    return false;
}

bool ImageUpdate::imageIsRegularFile() const
{
    int error = 0;
    const int fd = Common::openRegularFile(imagePath, error);
    if (fd >= 0)
        Platform::current().close(fd);
    if (!Common::noRegularFile(error))
        return true;
    std::printf("%s\n", Common::unreadFileText(imagePath, error).c_str());
    return false;
}

int ImageUpdate::readImage(PhysicalDevice* target) const
{
    returnCodes = target->readDriveFirmwareFile(imagePath.c_str(), target->getImageBuffer());
    // The refusal named with its file is the one line said of it; the
    // error log keeps its message and return record as for any failed call.
    if (sayImageTooLarge(returnCodes, imagePath)) {
        getErrorMessage(Word, returnCodes);
        return 1;
    }
    return returnCodes.GetReturnCode() == 0 ? 0 : 5;
}

void ImageUpdate::rescanIfAsked(NexlorPlugin* library, Adapter* controller) const
{
    if (!isBrisnelController(controller) && rescan && !controller->getAsyncRescanActive())
        library->syncRescan(Addr(static_cast<uint64_t>(adapterNumber)));
}

void ImageUpdate::printSucceeded(Adapter* controller) const
{
    put("Succeeded");
    if (isBrisnelController(controller))
        put("You must restart the system for device firmware update to take effect.\n");
    put("\n");
}

int ImageUpdate::execute(NexlorPlugin* library)
{
    debugExecuting(Word);
    Adapter* controller = Frontend::controllerAt(library, adapterNumber);
    if (controller == nullptr)
        return 6;
    if (!deviceGiven)
        return 2;
    PhysicalDevice* target =
        Frontend::deviceAt(controller, static_cast<uint64_t>(channel), static_cast<uint64_t>(device));
    if (target == nullptr) {
        put("The device specified does not exist.\n");
        return 2;
    }
    if (target->isInstanceOf("HardDrive"))
        return updateHardDrive(library, controller, static_cast<HardDrive*>(target));
    if (target->isInstanceOf("TapeDrive"))
        return updateTapeDrive(library, controller, target);
    return 5;
}

int ImageUpdate::updateHardDrive(NexlorPlugin* library, Adapter* controller, HardDrive* drive)
{
    if (!chunkFits(controller))
        return 2;
    if (!imageIsRegularFile())
        return 1;
    if (!confirmed())
        return 2;
    const int type = static_cast<int>(drive->getInterfaceType());
    if (type != CHANNEL_TYPE_SATA && type != CHANNEL_TYPE_SAS) {
        put("interface type not supported");
        return 2;
    }
    if (const int unread = readImage(drive))
        return unread;
    const bool second = isBrisnelController(controller);
    const bool quiesce = !second && !noquiesce;
    if (quiesce) {
        returnCodes = protect(controller, drive, true);
        if (returnCodes.GetReturnCode() != 0) {
            logFailure(ProtectStep, returnCodes);
            put("Failed\n");
            return 1;
        }
    }
    if (type == CHANNEL_TYPE_SATA) {
        const int32_t used = !second && !modeGiven ? 3 : mode;
        returnCodes = drive->upgradeSATADriveFirmware(imagePath.c_str(), static_cast<unsigned long>(chunkSize),
                                                      static_cast<uint8_t>(used));
    } else {
        const int32_t used = !second && !modeGiven ? 7 : mode;
        if (bufferGiven)
            put("Buffer ID is not supported option for image update for devices other than tapedrive. The values "
                "provided will be ignored. \n");
        returnCodes = upgradeSas(drive, imagePath.c_str(), chunkSize, static_cast<uint8_t>(used), NoBufferId);
    }
    if (returnCodes.GetReturnCode() != 0) {
        logFailure(DownloadStep, returnCodes);
        if (quiesce && !released(controller, drive))
            return 16;
        put("Failed\n");
        return 2;
    }
    if (quiesce) {
        Platform::sleepMilliseconds(SettleMilliseconds);
        if (!released(controller, drive))
            return 16;
    }
    rescanIfAsked(library, controller);
    printSucceeded(controller);
    return 7;
}

int ImageUpdate::updateTapeDrive(NexlorPlugin* library, Adapter* controller, PhysicalDevice* tape)
{
    if (!chunkFits(controller))
        return 2;
    if (!bufferGiven) {
        put("Buffer ID is required for tape drive firmware upgrade. Please refer drive manufacturer "
            "specification/datasheet for buffer ID details. \n");
        return 2;
    }
    if (!imageIsRegularFile())
        return 1;
    put("Updating a device with a wrong buffer ID may prevent tape drive from booting up. \n");
    if (!confirmed())
        return 2;
    if (const int unread = readImage(tape))
        return unread;
    const int32_t used = !isBrisnelController(controller) && !modeGiven ? 7 : mode;
    returnCodes = upgradeSas(tape, imagePath.c_str(), chunkSize, static_cast<uint8_t>(used),
                             static_cast<uint8_t>(bufferId));
    if (returnCodes.GetReturnCode() != 0) {
        logFailure(DownloadStep, returnCodes);
        put("Failed\n");
        return 2;
    }
    rescanIfAsked(library, controller);
    printSucceeded(controller);
    return 7;
}
