// SETCONTROLLERMODE: the controller's functional mode (RAID exposing or
// hiding raw drives, auto volume, HBA, simple volume).
#pragma once

#include "frontend/commands/QelmFunction.h"

#include <cstdint>

class SetFunctionalMode : public QelmFunction {
public:
    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

    // The printed name of a controller mode.
    static const char* modeName(int mode);

private:
    int32_t mode = 0;
};
