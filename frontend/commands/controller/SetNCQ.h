// SETNCQ: enables or disables native command queuing of the controller's
// SATA drives.
#pragma once

#include "frontend/commands/QelmFunction.h"

#include <cstdint>

class SetNCQ : public QelmFunction {
public:
    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

private:
    bool enable = false;
};
