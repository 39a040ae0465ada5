// SETSTATE: the grammar of both forms, the dispatch of the DEVICE form and
// the state changes other than the creation of hot spares.
#include "frontend/commands/drives/SetState.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "RaidModel/Interface/objects/physical/SASConnector.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/messages/DisplayTexts.h"
#include "frontend/settings/Globals.h"
#include "frontend/prompts/Prompts.h"
#include "frontend/tree/TreeLookup.h"
#include "frontend/tree/ObjectsBelow.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* Word = "SETSTATE";

constexpr int Ready = 0, Online = 1, Failed = 2, Standby = 3, HotSpare = 4, Rebuilding = 5,
              Partitioned = 6, Missing = 7, OstquinRaw = 11, Erased = 12;

// A physical-state word of the DEVICE form.
struct StateWord {
    const char* word;
    int state;
    bool erase;
    bool takesTargets;
};

constexpr StateWord StateWords[] = {
    {"DDD", Failed, false, false},    {"EMP", Missing, false, false}, {"OPTIMAL", Online, false, false},
    {"RBL", Rebuilding, false, false}, {"RDY", Ready, false, true},   {"HSP", HotSpare, false, true},
    {"EED", Ready, true, true},
};

const StateWord* stateWord(const char* word)
{
    for (const StateWord& row : StateWords)
        if (sameWord(word, row.word))
            return &row;
    return nullptr;
}

bool hasRaidConnector(Adapter* controller)
{
    for (SASConnector* connector : Listing::below<SASConnector>(controller, "SASConnector", false)) {
        const int mode = connector->getFunctionalMode();
        if ((mode == 2 || mode == 3) && !connector->isTransitMode())
            return true;
    }
    return false;
}

} // namespace

int SetState::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void SetState::menuEntry()
{
    printMenuLine(Word, "manually sets the state of a physical or logical device");
}

Addr SetState::deviceAddress() const
{
    Addr address(static_cast<uint64_t>(adapterNumber));
    address.setChannelID(channelId);
    address.setDeviceID(deviceId);
    return address;
}

int SetState::cannotChange(int from, int to) const
{
    std::printf("Cannot change device state from %s to %s\n\n", getPhysicalState(from), getPhysicalState(to));
    return 2;
}

HardDrive* SetState::addressedDrive(Adapter* controller) const
{
    if (Frontend::deviceAt(controller, channelId, deviceId) == nullptr) {
        std::fputs("The device specified does not exist.\n", stdout);
        return nullptr;
    }
    HardDrive* drive = Frontend::hardDriveAt(controller, channelId, deviceId);
    if (drive == nullptr)
        std::fputs("The device specified is not a hard drive.\n", stdout);
    return drive;
}

int SetState::lookUpDrive(NexlorPlugin* library, Adapter*& controller, HardDrive*& drive) const
{
    controller = Frontend::controllerAt(library, adapterNumber);
    if (controller == nullptr)
        return 6;
    drive = addressedDrive(controller);
    return drive == nullptr ? 2 : 0;
}

int SetState::loadArguments(char** argv, int argc, NexlorPlugin* library)
{
    dedicated = advancedForce = eraseEnable = false;
    forceCommand = 1;
    spareType = 0;
    targetCount = 0;
    targetList.clear();
    newTargetList.clear();
    if (argc < 3)
        return 3;
    const int number = parseControllerNumber(argv[2], adapterNumber, library);
    if (number != 0)
        return number;
    if (argc <= 3)
        return 3;
    Adapter* controller = Frontend::controllerAt(library, adapterNumber);
    if (sameWord(argv[3], "LOGICALDRIVE")) {
        deviceForm = false;
        if (argc < 6)
            return 3;
        const int32_t drive = ascii2int(argv[4]);
        if (drive == INVALID)
            return 3;
        logicalDriveNumber = drive;
        if (sameWord(argv[5], "OPTIMAL"))
            ldTargetState = 2;
        else if (sameWord(argv[5], "FAILED"))
            ldTargetState = 1;
        else
            return 3;
        if (argc > 6) {
            if (!sameWord(argv[6], "advanced") || argc != 8 || std::strcmp(argv[7], "nocheck") != 0)
                return 3;
            advancedForce = true;
            forceCommand = 2;
        }
    } else if (sameWord(argv[3], "DEVICE")) {
        deviceForm = true;
        const int result = loadPhysicalArguments(argv, argc, library);
        if (result != 0)
            return result;
    } else {
        return 3;
    }
    isTirvo = controller->isInstanceOf("TirvoAdapter");
    isQor = controller->isInstanceOf("QorAdapter");
    if (!isTirvo && !isQor)
        return 3;
    if (!deviceForm) {
        if (ldTargetState != 2)
            return 3;
    } else {
        const bool accepted = requestedState == Ready || requestedState == HotSpare ||
                              (isTirvo ? requestedState == Rebuilding : requestedState == Failed);
        if (!accepted)
            return 3;
    }
    debugArgumentsValid(Word);
    return 0;
}

int SetState::loadPhysicalArguments(char** argv, int argc, NexlorPlugin* library)
{
    eraseEnable = false;
    if (argc <= 6)
        return 3;
    int32_t channel = 0;
    int32_t device = 0;
    const int used = getnextdevice(argc - 4, argv + 4, channel, device);
    if (used <= 0 || channel < 0 || device < 0)
        return 3;
    channelId = static_cast<uint32_t>(channel);
    deviceId = static_cast<uint32_t>(device);
    int i = 4 + used;
    if (i >= argc)
        return 3;
    const StateWord* state = stateWord(argv[i]);
    if (state == nullptr)
        return 3;
    requestedState = state->state;
    eraseEnable = state->erase;
    ++i;
    if (!state->takesTargets)
        return i < argc ? 3 : 0;
    Adapter* controller = Frontend::controllerAt(library, adapterNumber);
    if (controller == nullptr)
        return 6;
    return loadTargetList(argv, argc, i, controller);
}

int SetState::loadTargetList(char** argv, int argc, int i, Adapter* controller)
{
    const bool second = isBrisnelController(controller);
    if (i < argc && sameWord(argv[i], "LOGICALDRIVE")) {
        ++i;
        if (i >= argc || second)
            return 3;
        dedicated = true;
        targetCount = argc - i;
        for (; i < argc; ++i) {
            const int32_t value = ascii2int(argv[i]);
            if (value == INVALID)
                return 3;
            if (Frontend::logicalDriveAt(controller, static_cast<uint64_t>(value)) == nullptr ||
                value >= controller->getMaxTopLevelLogicalDrives()) {
                std::printf("Logical device %u does not exist.\n", static_cast<unsigned>(value));
                return 2;
            }
            Addr address(static_cast<uint64_t>(adapterNumber));
            address.setLogicalDriveID(static_cast<uint64_t>(value));
            targetList.addAddr(address);
        }
    } else if (i < argc && sameWord(argv[i], "ARRAY")) {
        ++i;
        if (i >= argc || !second)
            return 3;
        dedicated = true;
        for (; i < argc && !sameWord(argv[i], "sparetype"); ++i) {
            const int32_t value = ascii2int(argv[i]);
            if (value == INVALID)
                return 3;
            if (Frontend::arrayAt(controller, static_cast<uint64_t>(value)) == nullptr) {
                std::printf("Array %u does not exist. \n", static_cast<unsigned>(value));
                return 2;
            }
            Addr address(static_cast<uint64_t>(adapterNumber));
            address.setArrayID(static_cast<uint64_t>(value));
            targetList.addAddr(address);
            ++targetCount;
        }
        if (targetCount == 0)
            return 3;
    } else if (i < argc && sameWord(argv[i], "TEMBRA")) {
        ++i;
        if (featureOf(controller, featTB3Supported) != 1) {
            std::fputs("The controller does not support Tembra \n", stdout);
            return 2;
        }
        dedicated = true;
        targetCount = 1;
        LogicalDrive* cache = nullptr;
        for (LogicalDrive* drive : Frontend::logicalDrivesOf(controller))
            if (drive->isTembra) {
                cache = drive;
                break;
            }
        if (cache == nullptr) {
            std::fputs(" No Tembra 3.0 found\n", stdout);
            return 2;
        }
        targetList.addAddr(cache->getAddr());
        PhysicalDevice* device = Frontend::deviceAt(controller, channelId, deviceId);
        if (device == nullptr) {
            std::fputs("The device specified does not exist.\n", stdout);
            return 3;
        }
        if (Frontend::hardDriveAt(controller, channelId, deviceId) == nullptr) {
            std::fputs("The device specified is not a hard drive.\n", stdout);
            return 3;
        }
        const int type = device->getInterfaceType();
        if (type != CHANNEL_TYPE_SATA_SSD && type != CHANNEL_TYPE_SAS_SSD) {
            std::fputs("The selected drive(s) are not SSDs\n", stdout);
            return 2;
        }
    }
    if (i < argc && sameWord(argv[i], "sparetype")) {
        ++i;
        if (i >= argc)
            return 3;
        const int32_t value = ascii2int(argv[i]);
        if (value == 1)
            spareType = 2;
        else if (value == 2)
            spareType = 4;
        else
            return 3;
        ++i;
    }
    return i < argc ? 3 : 0;
}

int SetState::execute(NexlorPlugin* library)
{
    debugExecuting(Word);
    if (!deviceForm)
        return executeLogicalSetState(library);
    Adapter* controller = nullptr;
    HardDrive* drive = nullptr;
    if (const int refused = lookUpDrive(library, controller, drive))
        return refused;
    currentState = drive->getState();
    if (!isBrisnelController(controller) || requestedState != HotSpare)
        return executePhysicalSetState(library);
    if (currentState != Ready && currentState != HotSpare)
        return cannotChange(currentState, HotSpare);
    if (dedicated)
        return executeBrisnelPhysicalHotspare(library);
    std::fputs("Global hotspare not supported on this controller. Please use array option in the command.\n",
               stdout);
    return 2;
}

int SetState::executePhysicalSetState(NexlorPlugin* library)
{
    Adapter* controller = nullptr;
    HardDrive* drive = nullptr;
    if (const int refused = lookUpDrive(library, controller, drive))
        return refused;
    currentState = drive->getState();
    const bool second = isBrisnelController(controller);
    if (second && requestedState == Failed) {
        if (currentState == Ready)
            std::printf("Changing state from %s to %s may delete any data partitions present on the drive.\n",
                        getPhysicalState(currentState), "Failed");
        else
            std::printf("Change state from %s to %s may be destroy configuration of array or logicaldrive\n",
                        getPhysicalState(currentState), "Failed");
        if (!userwarning("\nAre you sure you want to continue?\n"))
            return 2;
    }
    if (currentState == OstquinRaw) {
        std::fputs("The action is not supported for Ostquin device.\n", stdout);
        return 2;
    }
    if (requestedState == HotSpare && featureOf(controller, featOstquinSupport) == 1 &&
        !hasRaidConnector(controller)) {
        std::fputs("Operation is not allowed as no connector on the controller is in RAID mode or the "
                   "connector(s) is in transit.\n",
                   stdout);
        return 2;
    }
    if (requestedState == HotSpare && !controller->isRedundantRaidLevelSupported()) {
        std::fputs("The controller does not support hot spare.\n", stdout);
        return 2;
    }
    if (requestedState == currentState && !dedicated) {
        std::printf("The %s device is already in the %s state.\n", "physical", getPhysicalState(currentState));
        return 2;
    }
    if (controller->getFunctionalMode() == 2 && requestedState != Failed) {
        std::fputs("The controller is in HBA mode. Changing of states is not allowed in this mode.\n", stdout);
        return 2;
    }
    if (requestedState == HotSpare)
        return executeHotspare(library, controller, drive);
    if (requestedState == Failed) {
        if (currentState == Failed || currentState == Standby || currentState == Partitioned)
            return cannotChange(currentState, Failed);
        returnCodes = library->downHardDrive(deviceAddress(), true);
        return 5;
    }
    if (requestedState == Ready) {
        if (eraseEnable) {
            if (!second) {
                std::fputs("Command not supported for this controller\n", stdout);
                return 2;
            }
            if (currentState != Erased)
                return cannotChange(currentState, Ready);
            returnCodes = library->enableEraseDrive(deviceAddress());
            return 5;
        }
        if (currentState == HotSpare) {
            if (dedicated) {
                if (drive->getSpareType() != 2) {
                    std::printf("The specified spare is NOT of type: %s.\n", "DHS");
                    return 2;
                }
                returnCodes = library->deleteAssignedHotSpare(deviceAddress(), targetList);
                return 5;
            }
            returnCodes = library->deleteHotSpare(deviceAddress());
            return 5;
        }
        if (currentState == Failed) {
            std::fputs("The requested command will start Rescan operation in the background and can take upto "
                       "10 mins to complete.\n",
                       stdout);
            returnCodes = library->downHardDrive(deviceAddress(), false);
            return 5;
        }
    }
    if (requestedState == Rebuilding && isTirvo) {
        if (currentState != Failed)
            return cannotChange(currentState, Rebuilding);
        returnCodes = library->setDeviceState(deviceAddress(), static_cast<EnumPhysicalDeviceState>(Rebuilding));
        return 5;
    }
    if (second) {
        std::printf("Cannot change device state from %s to %s\n\n", drive->brisnelHDStatus.c_str(),
                    getPhysicalState(requestedState));
        return 2;
    }
    return cannotChange(currentState, requestedState);
}
