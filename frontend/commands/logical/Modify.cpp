// MODIFY: the dispatch, and the grammar of the ARRAY and LOGICALDRIVE forms.
#include "frontend/commands/logical/Modify.h"

#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/settings/Globals.h"
#include "frontend/tree/TreeLookup.h"

#include <cstdio>

namespace {

constexpr const char* Word = "MODIFY";

// The ARRAY form's operation words and their library values.
struct OperationWord {
    const char* word;
    int operation;
};

constexpr OperationWord Operations[] = {{"expand", 1}, {"shrink", 0}, {"move", 2}, {"heal", 3}};

} // namespace

int Modify::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void Modify::menuEntry()
{
    printMenuLine(Word, "performs RAID Level Migration or Online Capacity Expansion");
}

Addr Modify::deviceAddress(size_t index) const
{
    Addr address(ctlIndex);
    address.setChannelID(channelList[index]);
    address.setDeviceID(deviceList[index]);
    return address;
}

void Modify::releaseLists()
{
    channelList.clear();
    deviceList.clear();
    channelList.shrink_to_fit();
    deviceList.shrink_to_fit();
}

int Modify::loadArguments(char** argv, int argc, NexlorPlugin* library)
{
    modifyForm = 0;
    releaseLists();
    listCount = 0;
    targetAddrs.clear();
    if (argc <= 3)
        return 3;
    int result = 3;
    if (sameWord(argv[3], "from"))
        result = loadArgumentsLDMigrateExpand(argv, argc, library);
    else if (sameWord(argv[3], "ARRAY"))
        result = loadArgumentsArray(argv, argc, library);
    else if (sameWord(argv[3], "LOGICALDRIVE"))
        result = loadArgumentsLDArray(argv, argc, library);
    if (result != 0) {
        releaseLists();
        cleanUp();
        return result;
    }
    debugArgumentsValid(Word);
    return 0;
}

int Modify::findController(char** argv, NexlorPlugin* library)
{
    const int outcome = parseControllerNumber(argv[2], adapterNumber, library);
    if (outcome != 0)
        return outcome;
    ctlIndex = static_cast<uint64_t>(adapterNumber);
    adapterObj = Frontend::controllerAt(library, adapterNumber);
    return adapterObj == nullptr ? 6 : 0;
}

int Modify::loadController(char** argv, NexlorPlugin* library, uint64_t& number)
{
    if (const int outcome = findController(argv, library))
        return outcome;
    if (!isBrisnelController(adapterObj)) {
        std::fputs("Command not supported for this controller\n", stdout);
        return 2;
    }
    const int32_t value = ascii2int(argv[4]);
    if (value == INVALID)
        return 3;
    number = static_cast<uint64_t>(value);
    return 0;
}

int Modify::readDevices(char** argv, int argc, int i, const std::function<int(uint32_t, uint32_t)>& take)
{
    while (i < argc) {
        int32_t channel = 0;
        int32_t device = 0;
        const int used = getnextdevice(argc - i, argv + i, channel, device);
        if (used <= 0 || channel < 0 || device < 0)
            return 3;
        i += used;
        if (const int refused = take(static_cast<uint32_t>(channel), static_cast<uint32_t>(device)))
            return refused;
    }
    return 0;
}

int Modify::loadDeviceList(char** argv, int argc, int first)
{
    return readDevices(argv, argc, first, [this](uint32_t channel, uint32_t device) {
        for (unsigned k = 0; k < listCount; ++k)
            if (channelList[k] == channel && deviceList[k] == device) {
                std::fputs("Cannot use the same device multiple times in the request.\n", stdout);
                return 3;
            }
        channelList.push_back(channel);
        deviceList.push_back(device);
        ++listCount;
        return 0;
    });
}

int Modify::loadArgumentsArray(char** argv, int argc, NexlorPlugin* library)
{
    arrayId = 2147483647;
    modifyParityGroups = false;
    arrayOperation = -1;
    listCount = 0;
    modifyForm = 2;
    if (argc < 8)
        return 3;
    uint64_t number = 0;
    if (const int outcome = loadController(argv, library, number))
        return outcome;
    if (Frontend::arrayAt(adapterObj, number) == nullptr) {
        std::printf("Array number %u does not exist\n", static_cast<unsigned>(number));
        return 3;
    }
    arrayId = number;
    for (const OperationWord& row : Operations)
        if (sameWord(argv[5], row.word))
            arrayOperation = row.operation;
    if (arrayOperation < 0)
        return 3;
    int first = 6;
    if (sameWord(argv[6], "modifyParityGroups")) {
        modifyParityGroups = true;
        first = 7;
    }
    return loadDeviceList(argv, argc, first);
}

int Modify::loadArgumentsLDArray(char** argv, int argc, NexlorPlugin* library)
{
    arrayId = 2147483647;
    moveToExisting = true;
    listCount = 0;
    modifyForm = 3;
    if (argc < 7)
        return 3;
    if (const int outcome = loadController(argv, library, ldNumber))
        return outcome;
    if (sameWord(argv[5], "moveArray")) {
        const int32_t target = ascii2int(argv[6]);
        if (target == INVALID || argc != 7)
            return 3;
        arrayId = static_cast<uint64_t>(target);
        return 0;
    }
    if (sameWord(argv[5], "newArray")) {
        const int result = loadDeviceList(argv, argc, 6);
        if (result != 0)
            return result;
        moveToExisting = false;
        return 0;
    }
    return 3;
}

int Modify::execute(NexlorPlugin* library)
{
    debugExecuting(Word);
    int result = 3;
    if (modifyForm == 1)
        result = executeLDMigrateExpand(library);
    else if (modifyForm == 2)
        result = executeArray(library);
    else if (modifyForm == 3)
        result = executeLDArray(library);
    releaseLists();
    cleanUp();
    return result;
}
