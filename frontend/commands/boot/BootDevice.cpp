/*
 * Shows or changes what a controller boots from. loadArguments turns the words into one of three
 * requests, kept in displayBootDevice, deviceTarget with clear, or logicalDrive, and execute
 * relies on them, so it must run after a load that returned 0. A physical drive is set by sending
 * its world-wide name to the controller, while a logical drive is chosen by a swap through the
 * library. Both changes ask for confirmation after their checks and before the call that alters
 * anything.
 */
#include "frontend/commands/boot/BootDevice.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/settings/Globals.h"
#include "frontend/prompts/Prompts.h"
#include "frontend/tree/TreeLookup.h"
#include "frontend/commands/saved/CommandAddresses.h"
#include "frontend/commands/boot/NamedHardDrive.h"
#include "frontend/printers/LogicalDrivePrinter.h"
#include "frontend/tree/ObjectsBelow.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* Word = "BOOTDEVICE";
constexpr const char* Confirm = "\nAre you sure you want to continue?\n";
constexpr size_t WwnBytes = 8;

void put(const char* text)
{
    std::fputs(text, stdout);
}

// The eight bytes of a drive's world-wide name as the controller takes
// them: the four low bytes of each half, least significant first.
void wwnBytes(const PhysicalDevice& drive, char (&bytes)[WwnBytes])
{
    const uint64_t halves[] = {drive.getWwn0(), drive.getWwn1()};
    // Byte i of a half is its bits 8*i to 8*i + 7, so a half of 0x11223344 is stored as 44 33 22
    // 11. The first half fills bytes 0 to 3 and the second bytes 4 to 7; bits above the low 32 are
    // dropped.
    for (size_t half = 0; half < 2; ++half)
        for (size_t i = 0; i < 4; ++i)
            bytes[half * 4 + i] = static_cast<char>((halves[half] >> (8 * i)) & 0xFF);
}

} // namespace

int BootDevice::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void BootDevice::menuEntry()
{
    printMenuLine(Word, "sets the controller boot device ");
}

void BootDevice::displayHelp()
{
    const bool hba = controllerMode == 3;
    put(" Usage: BOOTDEVICE <Controller#> DEVICE <Channel# ID#>[noprompt]\n"
        " Usage: BOOTDEVICE <Controller#> DEVICE CLEAR [noprompt]\n");
    if (!hba)
        put(" Usage: BOOTDEVICE <Controller#> LOGICALDRIVE <LogicalDrive#> [noprompt]\n");
    put(" Usage: BOOTDEVICE <Controller#> DISPLAYBOOTDEVICE \n");
    // The two notes exclude each other: the closing one needs controllerType 2 and a mode other
    // than 3, which rules out both conditions here.
    if (hba || controllerType == 0)
        put(" Some controllers do not support this operation.\n\n");
    put(" Example: BOOTDEVICE 1 DEVICE 0 0 \n"
        " Example: BOOTDEVICE 1 DEVICE CLEAR \n");
    if (!hba)
        put(" Example: BOOTDEVICE 1 LOGICALDRIVE 0 \n");
    put(" Example: BOOTDEVICE 1 DISPLAYBOOTDEVICE \n");
    if (!hba && controllerType == 2)
        put("\n * Controller(s) detected do not support this operation.\n");
}

int BootDevice::loadArguments(char** argv, int argc, NexlorPlugin* library)
{
    // Cleared first because execute tests these flags in turn, and one left from an earlier load
    // would select the wrong action.
    displayBootDevice = deviceTarget = clear = false;
    logicalDrive = -1;
    if (argc < 3)
        return 3;
    const int outcome = parseControllerNumber(argv[2], adapterNumber, library);
    if (outcome != 0)
        return outcome;
    if (argc <= 3)
        return 3;
    if (sameWord(argv[3], "DISPLAYBOOTDEVICE")) {
        displayBootDevice = true;
    } else if (sameWord(argv[3], "LOGICALDRIVE")) {
        // The count is tested first, so argv[4] is read and converted only when it is the last
        // word.
        if (argc != 5 || (logicalDrive = ascii2int(argv[4])) == INVALID)
            return 3;
    } else if (sameWord(argv[3], "DEVICE")) {
        Adapter* controller = Frontend::controllerAt(library, adapterNumber);
        // Mode 3 refuses the DEVICE form as a whole, CLEAR included, before the words after it are
        // looked at.
        if (controller->getFunctionalMode() == 3) {
            put("Unable to specify Physical drive as boot device in RAID (Hide RAW) Mode.\n");
            return 2;
        }
        deviceTarget = true;
        if (argc > 5) {
            // The words used must equal the words left. "0 0" leaves 2 and uses 2, so it passes;
            // "0,0 1" uses 1 of 2 and gives 3. The negative error results cannot match either.
            if (getnextdevice(argc - 4, argv + 4, channel, device) != argc - 4)
                return 3;
        } else if (argc == 5 && sameWord(argv[4], "CLEAR")) {
            clear = true;
        } else {
            return 3;
        }
    } else {
        return 3;
    }
    debugArgumentsValid(Word);
    return 0;
}

int BootDevice::execute(NexlorPlugin* library)
{
    Adapter* controller = Frontend::controllerAt(library, adapterNumber);
    if (controller == nullptr)
        return 6;
    // The controller family is tested ahead of the dispatch, so such a controller is refused even
    // the display form.
    if (isBrisnelController(controller)) {
        printNotSupported();
        return 2;
    }
    debugExecuting(Word);
    if (displayBootDevice)
        return display(controller);
    if (deviceTarget)
        return setDevice(controller);
    // With neither flag set, the accepted words were LOGICALDRIVE and a number, so logicalDrive
    // holds a parsed value here.
    return swapLogicalDrive(library, controller);
}

int BootDevice::display(Adapter* controller)
{
    // The object model keeps no world-wide name of the controller's boot
    // device, so the listing shows the logical drive the controller boots
    // from: its first.
    const std::vector<LogicalDrive*> drives = Listing::below<LogicalDrive>(controller, "LogicalDrive", false);
    // Having no logical drive is a valid answer to a display request, hence 0 and not a failure
    // code.
    if (drives.empty()) {
        put("No Boot Device Configured \n");
        return 0;
    }
    CONFIGOUT = stdout;
    printLogicalDrive(drives.front());
    return 0;
}

int BootDevice::setDevice(Adapter* controller)
{
    char bytes[WwnBytes];
    if (clear) {
        // CLEAR sends eight 0xFF bytes in place of a drive's name and needs no drive look-up.
        std::memset(bytes, 0xFF, sizeof bytes);
    } else {
        HardDrive* drive = Frontend::namedHardDrive(controller, channel, device);
        if (drive == nullptr)
            return 2;
        // Only states 0 and 10 are accepted; a drive in another state is refused before the user
        // is asked.
        if (drive->getState() != 0 && drive->getState() != 10) {
            put("The device specified is not available as a bootable hard drive.\n");
            return 2;
        }
        // A name with both halves zero identifies no drive, so nothing is sent for it.
        if (drive->getWwn0() == 0 && drive->getWwn1() == 0)
            return 2;
        wwnBytes(*drive, bytes);
    }
    if (!userwarning(Confirm))
        return 2;
    // The library's answer decides the outcome, so that a refused change
    // is not reported as done.
    returnCodes = controller->invokeSetBootDevice(bytes);
    // 5 is returned after a successful call as well as a failed one; the result itself is in
    // returnCodes.
    return 5;
}

int BootDevice::swapLogicalDrive(NexlorPlugin* library, Adapter* controller)
{
    LogicalDrive* drive = Frontend::logicalDriveAt(controller, static_cast<uint64_t>(logicalDrive));
    const int limit = controller->getMaxTopLevelLogicalDrives();
    // The number must name an existing drive and also lie below the controller's limit: with a
    // limit of 64, 63 is the highest accepted. Both failures give the same message.
    if (drive == nullptr || logicalDrive >= limit) {
        std::printf("Logical device %u does not exist.\n", static_cast<unsigned>(logicalDrive));
        return 2;
    }
    if (!userwarning(Confirm))
        return 2;
    returnCodes = library->containerSwapDrives(Frontend::logicalDriveAddress(adapterNumber, logicalDrive));
    // Unlike setDevice, this path reports the result itself and returns 5 just for a failed call,
    // 0 for a completed swap.
    if (returnCodes.ReturnCode != 0) {
        put("The logical device could not be swapped.\n");
        return 5;
    }
    put("The logical device has been swapped.\nYou should verify the logical drive ordering using GETCONFIG.\n\n");
    return 0;
}
