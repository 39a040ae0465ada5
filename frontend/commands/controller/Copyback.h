// COPYBACK: turns the controller's copy-back mode on or off (a rebuilt
// drive's data goes back to the drive that replaces the failed one).
#pragma once

#include "frontend/commands/QelmFunction.h"

#include <cstdint>

class Copyback : public QelmFunction {
public:
    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

private:
    bool on = false;
};
