// SPLITMIRROR: splits a mirrored array of a second-family controller into
// a primary and a hidden backup array, remirrors it (keeping the data or
// rolling back to the backup) or activates the backup.
#pragma once

#include "frontend/commands/QelmFunction.h"

#include <cstdint>

class SplitMirror : public QelmFunction {
public:
    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

private:
    int32_t arrayNumber = 0;
    int action = 0; // 0 split with backup, 1 remirror, 2 rollback, 3 activate backup
};
