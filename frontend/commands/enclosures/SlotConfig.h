// SLOTCONFIG: what sits in the slots of an SES-2 enclosure: the drive of
// one slot, or a map of every slot with the drive's channel, device,
// serial number and state, free slots marked EMPTY. It only reads the
// object tree.
#pragma once

#include "frontend/commands/QelmFunction.h"

#include <cstdint>
#include <string>
#include <vector>

class Adapter;
class SES2EnclosureDevice;

class SlotConfig : public QelmFunction {
public:
    // One slot of the map.
    struct physicalDeviceInfo {
        uint64_t channel = 0x7FFFFFFF;
        uint64_t device = 0x7FFFFFFF;
        uint64_t slot = 0;
        uint64_t connector = 0x7FFFFFFF;
        int32_t state = 7; // Does Not Exist: the slot is empty
        std::string serialNumber;
    };

    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

private:
    bool addresses(SES2EnclosureDevice* enclosure, bool second) const;
    int showSlot(Adapter* controller, SES2EnclosureDevice* enclosure);
    int showMap(Adapter* controller, bool second);
    void printEnclosureInformation(Adapter* controller, SES2EnclosureDevice* enclosure, bool second);
    void printEnclosureMap(const std::vector<physicalDeviceInfo>& slots, bool second);

    int32_t connector = 0x7FFFFFFF;
    int32_t enclosureNumber = -1;
    int32_t slotNumber = -1;
    bool map = false;
    std::vector<uint64_t> slotNumbers;
};
