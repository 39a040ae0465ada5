// MODIFY: reshaping an existing configuration of a second-family
// controller: moving or healing an array onto given drives (ARRAY), and
// moving a logical drive to another array or to a new array built from
// given drives (LOGICALDRIVE). It derives from CREATE, whose free-space
// choice the reshaping of one logical drive builds on; the RAID-level
// migration and capacity expansion form (FROM … TO) is not offered by this
// build, so its words are invalid arguments.
#pragma once

#include "RaidLib/AddrCollection.h"
#include "frontend/commands/Create.h"

#include <cstdint>
#include <vector>

class Array;
class LogicalDrive;
class PhysicalDevice;

class Modify : public Create {
public:
    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

protected:
    int loadArgumentsArray(char** argv, int argc, NexlorPlugin* library);
    int loadArgumentsLDArray(char** argv, int argc, NexlorPlugin* library);
    // The controller number of word 2, the family test and the number of
    // word 4, shared by both forms.
    int loadController(char** argv, NexlorPlugin* library, uint64_t& number);
    // The devices from word `first` on into the two lists.
    int loadDeviceList(char** argv, int argc, int first);
    int executeArray(NexlorPlugin* library);
    int executeLDArray(NexlorPlugin* library);
    // MOVE and HEAL's checks of the listed devices; 0 or the outcome.
    int checkArrayTargets(Adapter* controller, Array* array, const std::vector<HardDrive*>& members);
    int selectNewArrayDrives(Adapter* controller, LogicalDrive* logicalDrive);
    void releaseLists();
    Addr deviceAddress(size_t index) const;

    int modifyForm = 0;
    Adapter* adapterObj = nullptr;
    uint64_t ctlIndex = 0;
    uint64_t ldNumber = 0;
    uint64_t arrayId = 2147483647;
    bool modifyParityGroups = false;
    int arrayOperation = -1;
    std::vector<uint32_t> channelList;
    std::vector<uint32_t> deviceList;
    unsigned listCount = 0;
    AddrCollection targetAddrs;
    bool moveToExisting = true;
};
