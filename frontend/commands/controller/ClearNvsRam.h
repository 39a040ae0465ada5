// CLEARNVSRAM: clears the SAS NVSRAM layout of the controller.
#pragma once

#include "frontend/commands/QelmFunction.h"

#include <cstdint>

class ClearNvsRam : public QelmFunction {
public:
    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

private:

};
