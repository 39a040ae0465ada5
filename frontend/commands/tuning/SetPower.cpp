#include "frontend/commands/tuning/SetPower.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Interface/objects/logical/Chunk.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/settings/Globals.h"
#include "frontend/tree/TreeLookup.h"
#include "frontend/commands/controller/SwitchWords.h"

#include <cstdio>

namespace {

constexpr const char* Word = "SETPOWER";
constexpr int MaxDayWords = 8;
constexpr uint8_t EveryDay = 127;
constexpr int64_t MaxSpinup = 20;
constexpr int64_t TimerMinutes[] = {0, 3, 5, 10, 20, 30, 60, 120, 180};
constexpr int64_t VerifyMinutes[] = {0, 60, 120, 180, 240, 480, 720, 1440};
constexpr const char* OrderingText =
    "Make sure slow down time is less than poweroff time & poweroff time is less than verify time\n";
constexpr const char* SameAsExisting = "The requested power setting is same as existing  \n";

constexpr const char* DayWords[] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};

void put(const char* text)
{
    std::fputs(text, stdout);
}

template <size_t N> bool oneOf(const int64_t (&allowed)[N], int64_t value)
{
    for (int64_t candidate : allowed)
        if (candidate == value)
            return true;
    return false;
}

bool onlySolidState(const LogicalDrive* drive)
{
    for (Chunk* chunk : drive->getHardDriveChunkVector()) {
        const HardDrive* holder = chunk != nullptr ? chunk->getProviderHardDrive() : nullptr;
        if (holder == nullptr || !holder->nonSpinning)
            return false;
    }
    return true;
}

} // namespace

int64_t SetPower::minutesOfDay(int64_t hhmm)
{
    if (hhmm < 0 || hhmm > 2399 || hhmm % 100 > 59)
        return -1;
    return (hhmm / 100) * 60 + hhmm % 100;
}

uint8_t SetPower::dayBit(const char* word)
{
    for (int day = 0; day < 7; ++day)
        if (sameWord(word, DayWords[day]))
            return static_cast<uint8_t>(1u << day);
    return 0;
}

int SetPower::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void SetPower::menuEntry()
{
    printMenuLine(Word, "power settings for controller or logical device");
}

void SetPower::displayHelp()
{
    const char* powerModes =
        "    POWERMODE   : The power mode of the controller.\n"
        "                  1 : Minimum  power - Set static settings to lowest possible values and reduces dynamically "
        "based on workload\n"
        "                  2 : Balanced       - Set static settings based on configuration and reduce dynamically "
        "based on workload\n"
        "                  3 : Maximum power  - Set static settings to highest possible values and do not reduce "
        "dynamically.\n";
    if (controllerType == 2) {
        put(" Usage: SETPOWER <Controller#> POWERMODE <mode>\n"
            " Example: SETPOWER 1 POWERMODE 2 \n");
        printHelpSeparator();
        put(" Modifies the power management settings.\n");
        put(powerModes);
        put("\n * Controller(s) detected do not support this operation.\n");
        return;
    }
    put(" Usage: SETPOWER <Controller#> <stayawake <disable | starttime# endtime# [DAYS]>> [nologs]\n"
        "        SETPOWER <Controller#> <spinup internal# external#> [nologs]\n"
        "        SETPOWER <Controller#> LD <LD#> <disable | [slowdown st#] |  [poweroff pt#] | [verify vt#]> [nologs]\n"
        "        SETPOWER <Controller#> POWERMODE <mode>\n"
        " Example: SETPOWER 1 stayawake disable\n"
        " Example: SETPOWER 1 spinup 5 11\n"
        " Example: SETPOWER 1 LD 0 disable \n"
        " Example: SETPOWER 1 POWERMODE 2 \n");
    printHelpSeparator();
    put(" Modifies the power management settings.\n");
    printHelpNoteBothFamilies();
    put("    Controller# : The controller number\n"
        "    stayawake   : The daily period in which the drives stay awake\n"
        "    disable     : Disables the setting\n"
        "    starttime#  : The start of the period (HHMM)\n"
        "    endtime#    : The end of the period (HHMM)\n"
        "    DAYS        : sun, mon, tue, wed, thu, fri, sat; default is all days\n"
        "    spinup      : How many drives spin up at a time\n"
        "    internal#   : Internal drives. Value should be between 0 & 20 both inclusive\n"
        "    external#   : External drives. Value should be between 0 & 20 both inclusive\n"
        "    LD          : Logical device\n"
        "    LD#         : The logical device number\n"
        "    slowdown    : Slows the drives down after st# minutes of idle time\n"
        "    st#         : valid values 0(never),3,5,10,20,30,60,120,180\n"
        "    poweroff    : Powers the drives off after pt# minutes of idle time\n"
        "    pt#         : valid values 0(never),3,5,10,20,30,60,120,180\n"
        "    verify      : Verifies the drives after vt# hours of idle time\n"
        "    vt#         : valid values 0(never),1,2,3,8,12,24 \n"
        "                  st# must be less than pt# & pt# must be less than vt#, all three can be specified "
        "together(or only 1 or only 2)\n");
    put(powerModes);
    put(" Example: veldran setpower 1 stayawake 1345 1640 sun fri wed\n"
        " Example: veldran setpower 1 spinup 5 11\n"
        " Example: veldran setpower 1 ld slowdown 3 verify 8\n");
}

int SetPower::loadArguments(char** argv, int argc, NexlorPlugin* library)
{
    kind = None;
    powerModeForm = false;
    start = end = internal = external = -1;
    slowdown = poweroff = verify = -1;
    powerMode = 4;
    dow = 0;
    if (argc < 5)
        return 3;
    Adapter* controller = nullptr;
    if (const int refused = Switches::parseAndFindController(argv, adapterNumber, library, controller))
        return refused;
    const char* option = argv[3];
    if (sameWord(option, "powermode")) {
        powerMode = ascii2int(argv[4]);
        if (powerMode < 1 || powerMode > 3)
            return 3;
        powerModeForm = true;
        return 0;
    }
    const bool known = sameWord(option, "stayawake") || sameWord(option, "spinup") || sameWord(option, "ld");
    if (!known)
        return 3;
    if (isBrisnelController(controller)) {
        printNotSupported();
        return 2;
    }
    if (sameWord(option, "stayawake"))
        return parseStayAwake(argv, argc);
    if (sameWord(option, "spinup")) {
        if (argc != 6)
            return 3;
        internal = ascii2int(argv[4]);
        external = ascii2int(argv[5]);
        if (internal == INVALID || external == INVALID)
            return 3;
        kind = SpinupLimits;
        return 0;
    }
    return parseLogicalDrive(argv, argc);
}

int SetPower::parseStayAwake(char** argv, int argc)
{
    if (sameWord(argv[4], "disable")) {
        kind = StayAwakeOff;
        return argc == 5 ? 0 : 3;
    }
    if (argc < 6)
        return 3;
    start = ascii2int(argv[4]);
    end = ascii2int(argv[5]);
    if (start == INVALID || end == INVALID)
        return 3;
    if (argc - 6 > MaxDayWords)
        return 3;
    for (int i = 6; i < argc; ++i) {
        const uint8_t bit = dayBit(argv[i]);
        if (bit == 0)
            return 3;
        dow = static_cast<uint8_t>(dow | bit);
    }
    if (argc == 6)
        dow = EveryDay;
    kind = StayAwakeWindow;
    return 0;
}

int SetPower::parseLogicalDrive(char** argv, int argc)
{
    logicalDrive = ascii2int(argv[4]);
    if (logicalDrive == INVALID || argc < 6)
        return 3;
    if (sameWord(argv[5], "disable")) {
        kind = LogicalDriveOff;
        return argc == 6 ? 0 : 3;
    }
    const int pairs = (argc - 5) / 2;
    if ((argc - 5) % 2 != 0 || pairs > 3)
        return 3;
    for (int i = 5; i < argc; i += 2) {
        const int32_t value = ascii2int(argv[i + 1]);
        if (value == INVALID)
            return 3;
        int64_t* timer = nullptr;
        if (sameWord(argv[i], "slowdown")) {
            if (slowdown != -1)
                return 3;
            timer = &slowdown;
        } else if (sameWord(argv[i], "poweroff") || sameWord(argv[i], "verify")) {
            timer = sameWord(argv[i], "poweroff") ? &poweroff : &verify;
            if (*timer != -1) {
                put(OrderingText);
                return 3;
            }
        } else {
            return 3;
        }
        *timer = value;
    }
    kind = LogicalDriveTimers;
    return 0;
}

int SetPower::outOfRange(int64_t value)
{
    std::printf("%lld out of range. Check usage below\n", static_cast<long long>(value));
    displayHelp();
    return 2;
}

int SetPower::execute(NexlorPlugin* library)
{
    if (QELM_DEBUG != 0) {
        std::fprintf(stderr, "%s: EXECUTING\n", Word);
        std::fprintf(stderr, "mode: 0x%x\n", static_cast<unsigned>(kind));
    }
    const ControllerLookup found = lookUpController(library, adapterNumber, false);
    if (found.outcome != 0)
        return found.outcome;
    Adapter* controller = found.controller;
    if (refusedForHbaMode(controller))
        return 2;
    const Addr address(static_cast<uint64_t>(adapterNumber));
    if (powerModeForm) {
        if (!isBrisnelController(controller)) {
            printFamilyRefused();
            return 2;
        }
        returnCodes = library->setPowerMode(address, static_cast<EnumPowerMode>(powerMode));
        return 5;
    }
    LogicalDrive* drive = nullptr;
    if (kind == LogicalDriveOff || kind == LogicalDriveTimers) {
        drive = Frontend::logicalDriveAt(controller, static_cast<uint64_t>(logicalDrive));
        if (drive == nullptr || static_cast<unsigned long>(logicalDrive) >= logicalDriveNumberLimit(controller)) {
            std::printf("Logical device %u does not exist.\n", static_cast<unsigned>(logicalDrive));
            return 2;
        }
        if (drive->getState() == 1) {
            std::fputs("Logical device is in failed state. Setpower operation cannot be performed on failed logical "
                       "device.\n",
                       stderr);
            return 2;
        }
    }
    if (kind != SpinupLimits && featureOf(controller, featPowerManagement) < 1) {
        std::printf("Controller %d does not support power management.\n", adapterNumber + 1);
        return 18;
    }
    put("\n");
    switch (kind) {
    case StayAwakeOff:
        if (!controller->getPmStayAwakeMainEnabled()) {
            put("Already Disabled\n");
            return 2;
        }
        returnCodes = library->setPMControllerStayAwakePeriod(address, 0, 0, 0, 0);
        return 5;
    case StayAwakeWindow:
        return stayAwakeWindow(library, controller);
    case SpinupLimits:
        return spinupLimits(library, controller);
    case LogicalDriveOff:
        if (!drive->pmEnabled) {
            put("Already Disabled\n");
            return 2;
        }
        returnCodes = library->setPMLogicalDriveEnabled(drive->getAddr(), false);
        return 5;
    case LogicalDriveTimers:
        return logicalDriveTimers(library, drive);
    case None:
        break;
    }
    return 3;
}

int SetPower::stayAwakeWindow(NexlorPlugin* library, Adapter* controller)
{
    if (start == 0 && end == 0) {
        put("Both stay awake start and end time cannot be 0000");
        return 2;
    }
    const int64_t startMinutes = minutesOfDay(start);
    if (startMinutes < 0)
        return outOfRange(start);
    const int64_t endMinutes = minutesOfDay(end);
    if (endMinutes < 0)
        return outOfRange(end);
    if (start >= end) {
        put("Stayawake endtime should be greater than starttime\n");
        return 2;
    }
    if (static_cast<uint64_t>(startMinutes) == controller->getPmStayAwakeStart() &&
        static_cast<uint64_t>(endMinutes) == controller->getPmStayAwakeStop() && dow == controller->getPmStayAwakeDays()) {
        put(SameAsExisting);
        return 2;
    }
    returnCodes = library->setPMControllerStayAwakePeriod(Addr(static_cast<uint64_t>(adapterNumber)),
                                                          static_cast<unsigned long>(startMinutes),
                                                          static_cast<unsigned long>(endMinutes), 1, dow);
    return 5;
}

int SetPower::spinupLimits(NexlorPlugin* library, Adapter* controller)
{
    const bool internalOut = internal > MaxSpinup;
    const bool externalOut = external > MaxSpinup;
    if (internalOut || externalOut) {
        if (internalOut)
            std::printf("%d out of range. Check usage below\n", internal);
        if (externalOut)
            std::printf("%d out of range. Check usage below\n", external);
        displayHelp();
        return 2;
    }
    if (static_cast<uint64_t>(internal) == controller->getPmSpinupLimitInternal() &&
        static_cast<uint64_t>(external) == controller->getPmSpinupLimitExternal()) {
        put(SameAsExisting);
        return 2;
    }
    returnCodes = library->setPMControllerSpinupLimits(Addr(static_cast<uint64_t>(adapterNumber)),
                                                       static_cast<unsigned long>(internal),
                                                       static_cast<unsigned long>(external));
    return 5;
}

int SetPower::logicalDriveTimers(NexlorPlugin* library, LogicalDrive* drive)
{
    if (onlySolidState(drive)) {
        put("Power management settings are not applicable for logical device with only SSDs \n");
        return 2;
    }
    const int64_t standby = slowdown != -1 ? slowdown : static_cast<int64_t>(drive->pmStandbyTimer);
    const int64_t off = poweroff != -1 ? poweroff : static_cast<int64_t>(drive->pmOffTimer);
    const int64_t check = verify != -1 ? verify * 60 : static_cast<int64_t>(drive->pmVerifyTimer);
    if (!oneOf(TimerMinutes, standby))
        return outOfRange(standby);
    if (!oneOf(TimerMinutes, off))
        return outOfRange(off);
    if (!oneOf(VerifyMinutes, check))
        return outOfRange(check);
    if ((standby != 0 && off != 0 && standby >= off) || (off != 0 && check != 0 && off >= check)) {
        put(OrderingText);
        return 2;
    }
    if (drive->pmEnabled && static_cast<uint64_t>(standby) == drive->pmStandbyTimer &&
        static_cast<uint64_t>(off) == drive->pmOffTimer && static_cast<uint64_t>(check) == drive->pmVerifyTimer) {
        put(SameAsExisting);
        return 2;
    }
    const Addr address = drive->getAddr();
    returnCodes = library->setPMLogicalDriveTimers(address, static_cast<unsigned long>(standby),
                                                   static_cast<unsigned long>(off), static_cast<unsigned long>(check));
    if (returnCodes.ReturnCode != 0)
        return 5;
    // The tree is read afresh: the drive is looked up again in it.
    library->getSystemConfig();
    LogicalDrive* again =
        Frontend::logicalDriveAt(Frontend::controllerAt(library, adapterNumber), static_cast<uint64_t>(logicalDrive));
    if (again != nullptr && !again->pmEnabled)
        returnCodes = library->setPMLogicalDriveEnabled(again->getAddr(), true);
    return 5;
}
