// BOOTDEVICE: sets or clears a first-family controller's boot device by
// the drive's world-wide name, moves a logical drive to the first
// position, or shows the boot device.
#pragma once

#include "frontend/commands/QelmFunction.h"

#include <cstdint>

class Adapter;

class BootDevice : public QelmFunction {
public:
    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

private:
    int display(Adapter* controller);
    int setDevice(Adapter* controller);
    int swapLogicalDrive(NexlorPlugin* library, Adapter* controller);

    bool displayBootDevice = false;
    bool deviceTarget = false;
    bool clear = false;
    int32_t channel = 0;
    int32_t device = 0;
    int32_t logicalDrive = 0;
};
