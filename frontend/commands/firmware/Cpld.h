// CPLD: updates the controller's CPLD firmware from its flash, or forces
// the CPLD to reload.
#pragma once

#include "frontend/commands/QelmFunction.h"

#include <cstdint>

class Cpld : public QelmFunction {
public:
    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

private:
    int32_t command = 0; // EnumCpldCommand: 1 flash update, 2 forced reload
};
