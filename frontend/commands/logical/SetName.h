// SETNAME: gives a logical drive a new name.
#pragma once

#include "frontend/commands/QelmFunction.h"

#include <cstdint>

class SetName : public QelmFunction {
public:
    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

private:
    int32_t logicalDrive = 0;
    const char* newName = nullptr; // the argument word
};
