#include "frontend/commands/caching/SetCache.h"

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

#include <cstdio>

namespace {

constexpr const char* Word = "SETCACHE";
constexpr const char* InvalidOption = "Invalid cache option specified\n";
constexpr const char* AlreadyMode = "Write Cache mode is already set to %s.\n";
constexpr const char* DataLossWarning =
    "WARNING: Data loss can happen on power outage if write-back caching is enabled on a drive.\n";
constexpr const char* PerformanceWarning =
    "WARNING: Performance could be impacted if write-back caching is disabled on a drive.\n";
constexpr const char* NoHddCache = "Controller #%d does not have Hard Drive Cache support.\n";
constexpr const char* Ignored = "The selected parameter will be ignored.\n";


constexpr int ModeOff = 1;
constexpr int ModeOn = 2;
constexpr int ModeBattery = 3;
constexpr int ModeUnchanged = 4;
constexpr int ModeClear = 5;
constexpr int LogicalFailed = 1;
constexpr int PolicyDriveSpecific = 2;
constexpr int TembraEnabled = 2;
constexpr int RawState = 10;
constexpr int RawStateOther = 11;

// The logical-drive cache words: the kind of cache and the mode they set.
struct CacheWord {
    const char* word;
    int kind;
    int mode;
};
constexpr CacheWord CacheWords[] = {
    {"ron", 1, ModeOn},  {"roff", 1, ModeOff}, {"clearcache", 1, ModeClear}, {"wb", 2, ModeOn},
    {"wbb", 2, ModeBattery}, {"wt", 2, ModeOff}, {"con", 3, ModeOn},         {"coff", 3, ModeOff},
};

const CacheWord* findCacheWord(const char* word)
{
    for (const CacheWord& row : CacheWords)
        if (sameWord(word, row.word))
            return &row;
    return nullptr;
}

// "wt" 1, "wb" 0, anything else -1.
int driveMode(const char* word)
{
    if (word == nullptr)
        return -1;
    if (sameWord(word, "wt"))
        return SetCache::WriteThrough;
    if (sameWord(word, "wb"))
        return SetCache::WriteBack;
    return -1;
}

int invalidOption()
{
    std::fputs(InvalidOption, stdout);
    return 3;
}

bool feature(Adapter* controller, FeatureEnum flag)
{
    return featureOf(controller, flag) != 0;
}

} // namespace

int SetCache::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void SetCache::menuEntry()
{
    printMenuLine(Word, "adjusts physical or logical device cache mode");
}

int SetCache::loadArguments(char** argv, int argc, NexlorPlugin*)
{
    logicalTarget = deviceTarget = deviceAllTarget = settingTarget = false;
    sasGiven = sataGiven = false;
    sasMode = sataMode = NotGiven;
    settingName.clear();
    readPercent = writePercent = 0;
    enable = false;
    if (argc <= 4)
        return 3;
    const int32_t number = ascii2int(argv[2]);
    if (number == INVALID)
        return 3;
    adapterNumber = number - 1;
    const char* form = argv[3];
    int result = 3;
    if (sameWord(form, "LOGICALDRIVE"))
        result = loadLogicalDrive(argv, argc);
    else if (sameWord(form, "DEVICE"))
        result = loadDevice(argv, argc);
    else if (sameWord(form, "DEVICEALL"))
        result = loadDeviceAll(argv, argc);
    else if (sameWord(form, "cacheratio") || sameWord(form, "waitforcacheroom") ||
             sameWord(form, "nobatterywritecache"))
        result = loadControllerSetting(argv, argc);
    if (result == 0)
        debugArgumentsValid(Word);
    return result;
}

int SetCache::loadLogicalDrive(char** words, int n)
{
    if (n != 6)
        return 3;
    logicalDrive = ascii2int(words[4]);
    if (logicalDrive == INVALID)
        return 3;
    const CacheWord* found = findCacheWord(words[5]);
    if (found == nullptr)
        return invalidOption();
    cacheKind = found->kind;
    logicalMode = found->mode;
    logicalTarget = true;
    return 0;
}

int SetCache::loadDevice(char** words, int n)
{
    int i = 4;
    while (i < n) {
        const bool sas = sameWord(words[i], "SAS") && !sasGiven;
        const bool sata = sameWord(words[i], "SATA") && !sataGiven;
        if (!sas && !sata)
            break;
        const int mode = driveMode(i + 1 < n ? words[i + 1] : nullptr);
        if (mode < 0)
            return invalidOption();
        (sas ? sasMode : sataMode) = mode;
        (sas ? sasGiven : sataGiven) = true;
        i += 2;
    }
    deviceTarget = true;
    if (sasGiven || sataGiven)
        return 0;
    // The channel and the device ID are two numbers of their own; a
    // "channel,device" word is not a number.
    if (i + 1 >= n)
        return 3;
    const int32_t channelWord = ascii2int(words[i]);
    const int32_t deviceWord = ascii2int(words[i + 1]);
    if (channelWord == INVALID || deviceWord == INVALID)
        return 3;
    channel = channelWord;
    deviceID = deviceWord;
    i += 2;
    const int mode = driveMode(i < n ? words[i] : nullptr);
    if (mode < 0)
        return invalidOption();
    deviceMode = mode;
    return 0;
}

int SetCache::loadDeviceAll(char** words, int n)
{
    if (n != 5)
        return 3;
    if (sameWord(words[4], "ENABLE"))
        globalPolicy = 1;
    else if (sameWord(words[4], "DISABLE"))
        globalPolicy = 0;
    else if (sameWord(words[4], "Drivespecific"))
        globalPolicy = PolicyDriveSpecific;
    else
        return invalidOption();
    deviceAllTarget = true;
    return 0;
}

int SetCache::loadControllerSetting(char** words, int n)
{
    if (n > 6)
        return 3;
    settingName = words[3];
    toLower(&settingName[0]);
    settingTarget = true;
    if (settingName == "cacheratio") {
        if (n != 6)
            return 3;
        readPercent = ascii2int(words[4]);
        writePercent = ascii2int(words[5]);
        if (readPercent == INVALID || writePercent == INVALID || readPercent + writePercent != 100)
            return 3;
        if (readPercent % 5 != 0 || writePercent % 5 != 0) {
            std::fputs("Write cache percentage or Read cache percentage must be multiples of 5 only.\n", stdout);
            return 3;
        }
        return 0;
    }
    if (sameWord(words[4], "ENABLE"))
        enable = true;
    else if (!sameWord(words[4], "DISABLE"))
        return 3;
    return 0;
}

int SetCache::execute(NexlorPlugin* library)
{
    debugExecuting(Word);
    Adapter* controller = Frontend::controllerAt(library, adapterNumber);
    if (controller == nullptr)
        return 6;
    if (logicalTarget)
        return executeLogicalDrive(library, controller);
    if (deviceAllTarget)
        return executeDeviceAll(library, controller);
    if (deviceTarget)
        return executeDevice(library, controller);
    if (settingTarget)
        return executeControllerSetting(library, controller);
    return 3;
}

int SetCache::executeLogicalDrive(NexlorPlugin* library, Adapter* controller)
{
    const bool second = isBrisnelController(controller);
    if (controller->isInstanceOf("QorAdapter") && !feature(controller, featCacheSupport) &&
        !second) {
        printFamilyRefused();
        return 2;
    }
    LogicalDrive* drive = Frontend::logicalDriveAt(controller, static_cast<uint64_t>(logicalDrive));
    if (drive == nullptr || static_cast<unsigned long>(logicalDrive) >= logicalDriveNumberLimit(controller)) {
        std::fprintf(stdout, "Logical device %u does not exist.\n", static_cast<unsigned>(logicalDrive));
        return 2;
    }
    if (drive->getState() == LogicalFailed) {
        std::fprintf(stderr,
                     "logical device %d is in failed state. Cache settings cannot be changed for offline/failed "
                     "array.\n",
                     static_cast<int>(logicalDrive));
        return 2;
    }
    const Addr address = drive->getAddr();
    const auto mode = static_cast<EnumLogicalDriveCacheMode>(logicalMode);
    const auto unchanged = static_cast<EnumLogicalDriveCacheMode>(ModeUnchanged);
    if (cacheKind == 2) {
        if (logicalMode == static_cast<int>(drive->getWriteCacheSetting())) {
            std::fprintf(stdout, AlreadyMode, "write");
            return 2;
        }
        if (logicalMode == ModeBattery && second) {
            std::fputs(InvalidOption, stdout);
            return 2;
        }
        if (logicalMode == ModeOn &&
            !userwarning("WARNING: Power failure without battery/QZK support will lead to data loss.\nDo you "
                         "wish to continue?\n"))
            return 2;
        returnCodes = library->setLogicalDriveCache(address, unchanged, mode);
        return 5;
    }
    if (cacheKind == 3) {
        if (!second) {
            printFamilyRefused();
            return 2;
        }
        if (logicalMode == ModeOn && drive->caching) {
            std::fprintf(stdout, "Cache mode is already set to %s.\n", "Enabled");
            return 2;
        }
        if (logicalMode == ModeOff && !drive->caching) {
            std::fprintf(stdout, "Cache mode is already set to %s.\n", "Disabled");
            return 2;
        }
        returnCodes = library->setLogicalDriveCache(address, mode, mode);
        return 5;
    }
    if (cacheKind != 1)
        return 3;
    if (!feature(controller, featReadCacheChangeable) || second) {
        std::fputs("Controller does not support read cache changes.\n", stdout);
        return 2;
    }
    if (logicalMode != ModeClear && logicalMode == static_cast<int>(drive->getReadCacheSetting())) {
        std::fprintf(stdout, AlreadyMode, "read");
        return 2;
    }
    if (logicalMode == ModeOff && feature(controller, featTembraSupport) &&
        static_cast<int>(drive->TembraPreferredSetting) == TembraEnabled) {
        std::fputs("\n", stdout);
        if (!userwarning("\nAre you sure you want to continue?\n"))
            return 2;
        returnCodes = library->setTembraPreferredCache(address, static_cast<EnumTembraPreferredSetting>(1));
        if (returnCodes.GetReturnCode() != 0)
            return 5;
    }
    returnCodes = library->setLogicalDriveCache(address, mode, unchanged);
    return 5;
}

int SetCache::executeDeviceAll(NexlorPlugin* library, Adapter* controller)
{
    if (!feature(controller, featEnableHDDCache)) {
        std::fprintf(stdout, NoHddCache, adapterNumber + 1);
        return 2;
    }
    if (!feature(controller, featGlobalPhysicalDevicesWriteCachePolicy)) {
        printNotSupported();
        return 2;
    }
    if (globalPolicy == controller->getGlobalPhysicalDevicesWriteCachePolicy()) {
        std::fprintf(stdout, "\nController Global Physical Devices Cache policy is already %s\n",
                     getStringForGlobalPhysicalDevicesWriteCachePolicy(globalPolicy));
        return 2;
    }
    if (globalPolicy == 1) {
        std::fputs(DataLossWarning, stdout);
    } else if (globalPolicy == 0) {
        std::fputs(PerformanceWarning, stdout);
    } else {
        if (isBrisnelController(controller)) {
            printNotSupported();
            return 2;
        }
        std::fputs("WARNING: The Cache mode will be set to Drive-specific.\n", stdout);
    }
    if (!userwarning("\n"))
        return 2;
    returnCodes = library->setGlobalPhysicalDevicesWriteCachePolicy(
        Frontend::controllerAddressOf(controller), static_cast<EnumGlobalPhysicalDevicesWriteCachePolicy>(globalPolicy));
    return 5;
}

int SetCache::executeDevice(NexlorPlugin* library, Adapter* controller)
{
    if (isBrisnelController(controller)) {
        printNotSupported();
        return 2;
    }
    const bool single = !sasGiven && !sataGiven;
    if (single && deviceMode == WriteBack) {
        PhysicalDevice* device = Frontend::deviceAt(controller, static_cast<uint64_t>(channel),
                                                    static_cast<uint64_t>(deviceID));
        if (device == nullptr) {
            std::fputs("The device specified does not exist.\n", stdout);
            return 2;
        }
        auto* drive = dynamic_cast<HardDrive*>(device);
        if (drive != nullptr && (drive->getState() == RawState || drive->getState() == RawStateOther)) {
            std::fputs("Write-back caching is not supported on RAW devices.", stdout);
            return 2;
        }
    }
    if (!feature(controller, featEnableHDDCache)) {
        std::fprintf(stdout, NoHddCache, adapterNumber + 1);
        return 2;
    }
    if (feature(controller, featGlobalPhysicalDevicesWriteCachePolicy) &&
        controller->getGlobalPhysicalDevicesWriteCachePolicy() != PolicyDriveSpecific) {
        std::fputs("Please modify the controller Global Physical Devices Cache policy to Drivespecific for updating "
                   "the write cache on a specific drive\n",
                   stdout);
        return 2;
    }
    return single ? executeSingleDevice(library, controller) : executeDeviceTypes(library, controller);
}

// A DEVICE target that is not a hard drive is refused with its own text
// (rather than ending without a library result to report).
int SetCache::executeSingleDevice(NexlorPlugin* library, Adapter* controller)
{
    PhysicalDevice* device =
        Frontend::deviceAt(controller, static_cast<uint64_t>(channel), static_cast<uint64_t>(deviceID));
    if (device == nullptr) {
        std::fputs("The device specified does not exist.\n", stdout);
        return 2;
    }
    auto* drive = dynamic_cast<HardDrive*>(device);
    if (drive == nullptr) {
        std::fputs("The device specified is not a hard drive.\n", stdout);
        return 2;
    }
    if (!drive->getWriteCacheEnableSupported()) {
        std::fputs("Write cache not supported on this device.\n", stdout);
        return 2;
    }
    if (drive->TembraAssigned &&
        (feature(controller, featTembraSupport) || feature(controller, featTB3Supported))) {
        std::fputs("Disk specified cannot be used as it is assigned to Tembra pool\n", stdout);
        return 2;
    }
    if (deviceMode == static_cast<int>(drive->getWriteCacheEnable())) {
        std::fprintf(stdout, AlreadyMode, deviceMode == WriteThrough ? "wt" : "wb");
        return 2;
    }
    std::fputs(deviceMode == WriteBack ? DataLossWarning : PerformanceWarning, stdout);
    if (!userwarning("\n"))
        return 2;
    returnCodes = library->setPhysicalDriveCache(drive->getAddr(), static_cast<EnumHardDriveCacheMode>(deviceMode));
    return 5;
}

int SetCache::executeDeviceTypes(NexlorPlugin* library, Adapter* controller)
{
    struct Request {
        bool& given;
        int mode;
        int current;
        const char* name;
    };
    Request requests[] = {
        {sasGiven, sasMode, static_cast<int>(controller->getSasHDCacheMode()), "SAS"},
        {sataGiven, sataMode, static_cast<int>(controller->getSataHDCacheMode()), "SATA"},
    };
    bool left = false;
    for (Request& request : requests) {
        if (!request.given)
            continue;
        if (request.current == NotSupported) {
            std::fprintf(stdout, "Controller #%d does not support setting global %s device cache.\n",
                         adapterNumber + 1, request.name);
            std::fputs(Ignored, stdout);
            request.given = false;
        } else if (request.mode == request.current) {
            std::fprintf(stdout, AlreadyMode, request.name);
            std::fputs(Ignored, stdout);
            request.given = false;
        } else {
            left = true;
        }
    }
    if (!left) {
        std::fputs("No new supported cache settings have been specified.\n", stdout);
        return 2;
    }
    auto modeOf = [](const Request& request) {
        return static_cast<EnumHardDriveCacheMode>(request.given ? request.mode : request.current);
    };
    returnCodes =
        library->setControllerPhysicalDriveCache(Frontend::controllerAddressOf(controller), modeOf(requests[1]), modeOf(requests[0]));
    return 5;
}

int SetCache::executeControllerSetting(NexlorPlugin* library, Adapter* controller)
{
    if (!isBrisnelController(controller)) {
        printFamilyRefused();
        return 2;
    }
    const Addr address = Frontend::controllerAddressOf(controller);
    if (settingName == "cacheratio")
        returnCodes = library->setCacheRatio(address, static_cast<unsigned>(readPercent),
                                             static_cast<unsigned>(writePercent));
    else if (settingName == "waitforcacheroom")
        returnCodes = library->setWaitForCacheRoom(address, enable);
    else
        returnCodes = library->setNoBatteryWriteCache(address, enable);
    return 5;
}
