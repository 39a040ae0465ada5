// SETPHY: the highest link rate (6 or 12 Gb/s) of the controller's SAS phys.
#pragma once

#include "frontend/commands/QelmFunction.h"

#include <cstdint>

class SetPhy : public QelmFunction {
public:
    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

private:
    int32_t rate = 0;
};
