// GETVERSION: the firmware, BIOS, driver and flash versions of every
// controller or of one.
#pragma once

#include "frontend/commands/QelmFunction.h"

class GetVersions : public QelmFunction {
public:
    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

    bool allControllers() const { return all; }

private:
    bool all = true;
};
