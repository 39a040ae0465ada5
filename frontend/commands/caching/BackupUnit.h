// BACKUPUNIT: resets the controller's cache backup unit.
#pragma once

#include "frontend/commands/QelmFunction.h"

#include <cstdint>

class BackupUnit : public QelmFunction {
public:
    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

private:

};
