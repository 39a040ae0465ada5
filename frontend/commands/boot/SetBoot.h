// SETBOOT: marks a logical drive or a physical device bootable with a
// primary, secondary or no boot type, or makes the controller the boot
// controller.
#pragma once

#include "frontend/commands/QelmFunction.h"

#include <cstdint>

class Adapter;

class SetBoot : public QelmFunction {
public:
    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

private:
    int executeLogicalDrive(NexlorPlugin* library, Adapter* controller);
    int executeDevice(NexlorPlugin* library, Adapter* controller);
    // The notices before a boot type changes and the question; false when
    // declined.
    bool confirmBootType(Adapter* controller, int currentType);

    bool enable = false;
    bool logicalDriveTarget = false;
    bool deviceTarget = false;
    int32_t logicalDrive = 0;
    int32_t channel = 0;
    int32_t device = 0;
    bool bootable = false;
    int bootType = 0; // 0 not given, 1 Primary, 2 Secondary, 3 None
};
