#include "frontend/commands/drives/Identify.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Interface/objects/logical/Array.h"
#include "RaidModel/Interface/objects/logical/Chunk.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "RaidModel/Interface/tree/ModelEnums.h"
#include "RaidModel/Interface/objects/physical/PhysicalDevice.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/settings/Globals.h"
#include "frontend/prompts/Prompts.h"
#include "frontend/tree/TreeLookup.h"

#include <cstdio>

namespace {

constexpr const char* Word = "IDENTIFY";
constexpr unsigned int UntilStopped = 86400;
constexpr int RawPassThrough = 10;
constexpr int Failed = 1;

struct TargetWord {
    const char* word;
    Identify::Target target;
};
constexpr TargetWord Targets[] = {{"all", Identify::Target::All},
                                  {"LOGICALDRIVE", Identify::Target::LogicalDrive},
                                  {"DEVICE", Identify::Target::Device},
                                  {"TEMBRA", Identify::Target::Tembra},
                                  {"ARRAY", Identify::Target::Array}};

Addr deviceAddress(const Adapter* controller, uint64_t channel, uint64_t device)
{
    Addr address(static_cast<uint64_t>(Frontend::controllerNumber(controller)));
    address.setChannelID(channel);
    address.setDeviceID(device);
    return address;
}

// The chunks that are direct children of `owner`.
RaidObjectList chunksOf(const RaidObject* owner)
{
    RaidObjectList chunks;
    owner->getChildren(chunks, "Chunk", false, true);
    return chunks;
}

// An address for every chunk of `owner` whose drive is known.
void addPresentChunks(const Adapter* controller, const RaidObject* owner, AddrCollection& targets)
{
    for (RaidObject* chunk : chunksOf(owner)) {
        const Addr& where = chunk->getAddr();
        if (where.getDeviceID() != Addr::Unset)
            targets.addAddr(deviceAddress(controller, where.getChannelID(), where.getDeviceID()));
    }
}

bool isOptionWord(const char* word)
{
    return sameWord(word, "TIME") || sameWord(word, "START") || sameWord(word, "STOP");
}

void put(const char* text)
{
    std::fputs(text, stdout);
}

void helpForHbaMode()
{
    put(" Usage: IDENTIFY <Controller#> DEVICE <Channel# ID#> [Channel# ID#] ... [TIME <BlinkTime>] [START | STOP] "
        "[nologs]\n"
        " Example: IDENTIFY 1 DEVICE 0 0 \n"
        " Example: IDENTIFY 1 DEVICE 0 1 TIME 30 \n");
    printHelpSeparator();
    put(" Identifies a physical device.\n"
        "    Channel# ID#     : Channel and ID of the physical device(s) to be identified.\n"
        "    TIME <BlinkTime> : The time in seconds after which identify will be stopped.\n"
        "    START\t  : Starts blinking the device(s) until stop command is issued.\n"
        "    STOP\t  : Stops blinking the device(s).\n");
}

void helpForBothFamilies()
{
    put(" Usage: IDENTIFY <Controller#> LOGICALDRIVE <LogicalDrive#> [TIME <BlinkTime>] [START | STOP] [nologs]\n"
        " Usage: IDENTIFY <Controller#> DEVICE <Channel# ID#> [Channel# ID#] ... [TIME <BlinkTime>] [START | STOP] "
        "[nologs]\n"
        " Usage: IDENTIFY <Controller#> TEMBRA [TIME <BlinkTime>] [START | STOP] [nologs]\n"
        " Usage: IDENTIFY <Controller#> ARRAY <Array#> [TIME <BlinkTime>]  [START | STOP] [nologs] \n"
        " Example: IDENTIFY 1 LOGICALDRIVE 0 TIME 60 \n"
        " Example: IDENTIFY 1 LOGICALDRIVE 0 \n"
        " Example: IDENTIFY 1 DEVICE 0 0 \n"
        " Example: IDENTIFY 1 DEVICE 0 1 TIME 30 \n"
        " Example: IDENTIFY 1 TEMBRA \n"
        " Example: IDENTIFY 1 TEMBRA TIME 20 \n"
        " Example: IDENTIFY 1 ARRAY 0 \n");
    printHelpSeparator();
    put(" Identifies a logical device, physical device or an array.\n"
        "    LogicalDrive#    : Number of the logical device to be identified.\n"
        "    TEMBRA      : Tembra 3.0 to be identified\n"
        "    ARRAY <Array#>   : Number of the array to be identified.\n"
        "    Channel# ID#     : Channel and ID of the physical device(s) to be identified.\n"
        "    TIME <BlinkTime> : The time in seconds after which identify will be stopped.\n"
        "    START\t  : Starts blinking the device(s) until stop command is issued.\n"
        "    STOP\t  : Stops blinking the device(s).\n");
}

void helpForFirstFamily()
{
    put(" Usage: IDENTIFY <Controller#> LOGICALDRIVE <LogicalDrive#> [nologs]\n"
        " Usage: IDENTIFY <Controller#> DEVICE <Channel# ID#> [nologs]\n"
        " Usage: IDENTIFY <Controller#> TEMBRA [nologs]\n"
        " Example: IDENTIFY 1 LOGICALDRIVE 0 \n"
        " Example: IDENTIFY 1 DEVICE 0 0 \n"
        " Example: IDENTIFY 1 TEMBRA \n");
    printHelpSeparator();
    put(" Identifies a logical device, physical device or an array.\n"
        "    LogicalDrive#    : Number of the logical device to be identified.\n"
        "    TEMBRA      : Tembra 3.0 to be identified\n"
        "    Channel# ID#     : Channel and ID of the physical device to be identified.\n");
}

void helpForSecondFamily()
{
    put(" Usage: IDENTIFY <Controller#> LOGICALDRIVE <LogicalDrive#> [TIME <BlinkTime>] [nologs]\n"
        " Usage: IDENTIFY <Controller#> DEVICE <Channel# ID#> [TIME <BlinkTime>] [nologs]\n"
        " Usage: IDENTIFY <Controller#> ARRAY <Array#> [TIME <BlinkTime>] [nologs]\n"
        " Example: IDENTIFY 1 LOGICALDRIVE 0 \n"
        " Example: IDENTIFY 1 DEVICE 0 0 \n"
        " Example: IDENTIFY 1 ARRAY 0 \n");
    printHelpSeparator();
    put(" Identifies a logical device, physical device or an array.\n"
        "    LogicalDrive#    : Number of the logical device to be identified.\n"
        "    ARRAY <Array#>   : Number of the array to be identified.\n"
        "    Channel# ID#     : Channel and ID of the physical device to be identified.\n"
        "    TIME <BlinkTime> : The time in seconds after which identify will be stopped.\n");
}

} // namespace

int Identify::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void Identify::menuEntry()
{
    printMenuLine(Word, "blinks LEDS on device(s) connected to a controller");
}

void Identify::displayHelp()
{
    if (controllerMode == 3)
        helpForHbaMode();
    else if (controllerType == 1)
        helpForFirstFamily();
    else if (controllerType == 2)
        helpForSecondFamily();
    else
        helpForBothFamilies();
}

int Identify::loadArguments(char** argv, int argc, NexlorPlugin*)
{
    target = Target::None;
    blinkTime = 0;
    mode = Neither;
    devices.clear();
    if (argc <= 3)
        return 3;
    const int32_t controller = ascii2int(argv[2]);
    if (controller == INVALID)
        return 3;
    adapterNumber = controller - 1;
    for (const TargetWord& entry : Targets)
        if (sameWord(argv[3], entry.word))
            target = entry.target;
    int options = 4;
    switch (target) {
    case Target::None:
        return 3;
    case Target::LogicalDrive:
    case Target::Array: {
        if (argc < 5)
            return 3;
        const int32_t number = ascii2int(argv[4]);
        if (number == INVALID)
            return 3;
        (target == Target::Array ? arrayNumber : logicalDrive) = number;
        options = 5;
        break;
    }
    case Target::Device:
        // Drives up to the first option word; a word that is neither
        // fails the reading (invalid arguments either way).
        while (options < argc && !isOptionWord(argv[options])) {
            int32_t channel = 0;
            int32_t device = 0;
            const int used = getnextdevice(argc - options, argv + options, channel, device);
            if (used <= 0)
                return 3;
            Addr address(static_cast<uint64_t>(adapterNumber));
            address.setChannelID(static_cast<uint64_t>(channel));
            address.setDeviceID(static_cast<uint64_t>(device));
            devices.addAddr(address);
            options += used;
        }
        break;
    default:
        break;
    }
    const int outcome = readOptions(argv, argc, options);
    if (outcome == 0)
        debugArgumentsValid(Word);
    return outcome;
}

int Identify::readOptions(char** argv, int argc, int first)
{
    int i = first;
    if (i < argc && sameWord(argv[i], "TIME")) {
        if (controllerType == 1 || i + 1 >= argc)
            return 3;
        const int32_t seconds = ascii2int(argv[i + 1]);
        if (seconds == INVALID)
            return 3;
        blinkTime = static_cast<unsigned int>(seconds);
        i += 2;
    }
    if (i < argc) {
        if (sameWord(argv[i], "START"))
            mode = Start;
        else if (sameWord(argv[i], "STOP"))
            mode = Stop;
        else
            return 3;
        ++i;
    }
    return i == argc ? 0 : 3;
}

int Identify::collectTargets(Adapter* controller, AddrCollection& targets)
{
    switch (target) {
    case Target::Tembra: {
        if (featureOf(controller, featTB3Supported) < 1) {
            put("The controller does not support Tembra \n");
            return 2;
        }
        RaidObjectList drives;
        controller->getChildren(drives, "LogicalDrive", false, true);
        LogicalDrive* cache = nullptr;
        for (RaidObject* object : drives) {
            auto* drive = dynamic_cast<LogicalDrive*>(object);
            if (drive != nullptr && drive->isTembra) {
                cache = drive;
                break;
            }
        }
        if (cache == nullptr) {
            put("Tembra volume not found\n");
            return 2;
        }
        for (RaidObject* chunk : chunksOf(cache)) {
            const Addr& where = chunk->getAddr();
            if (Frontend::deviceAt(controller, where.getChannelID(), where.getDeviceID()) != nullptr)
                targets.addAddr(deviceAddress(controller, where.getChannelID(), where.getDeviceID()));
        }
        return 0;
    }
    case Target::Device:
        for (size_t i = 0; i < devices.getAddrCount(); ++i) {
            const Addr address = devices.getAddr(i);
            if (Frontend::deviceAt(controller, address.getChannelID(), address.getDeviceID()) == nullptr) {
                std::fputs("The device specified does not exist.\n", stderr);
                return 2;
            }
            targets.addAddr(address);
        }
        return 0;
    case Target::LogicalDrive: {
        LogicalDrive* drive = Frontend::logicalDriveAt(controller, static_cast<uint64_t>(logicalDrive));
        if (drive == nullptr || static_cast<unsigned long>(logicalDrive) >= logicalDriveNumberLimit(controller)) {
            std::fprintf(stderr, "Logical device %u does not exist.\n", static_cast<unsigned>(logicalDrive));
            return 2;
        }
        if (drive->getState() == Failed)
            std::fputs("Logical device is in failed state. Identify command will not blink the drive(s) which are "
                       "missing.\n",
                       stderr);
        const RaidObject* owner = drive;
        if (isBrisnelController(controller)) {
            if (drive->getArray() == nullptr) {
                std::printf("Array number %u does not exist\n", static_cast<unsigned>(arrayNumber));
                return 2;
            }
            owner = drive->getArray();
        }
        addPresentChunks(controller, owner, targets);
        return 0;
    }
    case Target::Array: {
        Array* array = Frontend::arrayAt(controller, static_cast<uint64_t>(arrayNumber));
        if (array == nullptr) {
            std::printf("Array number %u does not exist\n", static_cast<unsigned>(arrayNumber));
            return 2;
        }
        addPresentChunks(controller, array, targets);
        return 0;
    }
    case Target::All:
        targets.addAddr(Addr(static_cast<uint64_t>(adapterNumber)));
        return 0;
    case Target::None:
        break;
    }
    return 3;
}

void Identify::stopBlinking(NexlorPlugin* library, const AddrCollection& targets)
{
    for (size_t i = 0; i < targets.getAddrCount(); ++i)
        keepResult(library->identifyDevice(targets.getAddr(i), IDENTIFY_STOP, 0));
}

void Identify::keepResult(const Ret& result)
{
    // The first failure stays the command's result: a later request that
    // succeeds must not report a drive that did not blink as done.
    if (!failed)
        returnCodes = result;
    failed = failed || result.ReturnCode != 0;
}

int Identify::execute(NexlorPlugin* library)
{
    debugExecuting(Word);
    Adapter* controller = Frontend::controllerAt(library, adapterNumber);
    if (controller == nullptr)
        return 6;
    if (isBrisnelController(controller) && blinkTime == 0)
        blinkTime = UntilStopped;
    AddrCollection targets;
    const int refused = collectTargets(controller, targets);
    if (refused != 0)
        return refused;
    failed = false;
    returnCodes = Ret(0);
    if (mode != Stop) {
        for (size_t i = 0; i < targets.getAddrCount(); ++i) {
            const Addr address = targets.getAddr(i);
            PhysicalDevice* device = address.getChannelID() == Addr::Unset
                                         ? nullptr
                                         : Frontend::deviceAt(controller, address.getChannelID(), address.getDeviceID());
            if (device != nullptr && device->getState() == RawPassThrough) {
                put("This command is not supported on device connected to a connector in HBA mode.\n");
                return 2;
            }
            keepResult(library->identifyDevice(address, IDENTIFY_START, blinkTime));
        }
        if (failed)
            std::fputs("One or more devices could not be identified.\n", stderr);
        if (featureOf(controller, featFWRawBlink) == 0)
            put("Only devices managed by an enclosure processor may be identified\n");
        // A blinking with its own time stops by itself.
        if (blinkTime != 0 && blinkTime != UntilStopped)
            return 5;
    }
    if (mode == Start) {
        put("WARNING: The device(s) will be blinking until STOP command is issued. \n");
        return 5;
    }
    if (mode == Neither) {
        put("The specified device(s) is/are blinking.\nPress any key to stop the blinking.\n");
        pauseScreen();
    }
    stopBlinking(library, targets);
    return 5;
}
