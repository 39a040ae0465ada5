// RESCAN: asks one controller, or every controller, to rescan for added
// or removed drives, or reports whether a rescan is running.
#pragma once

#include "frontend/commands/QelmFunction.h"

class Rescan : public QelmFunction {
public:
    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

private:
    bool all = false;
    bool force = false;
    bool status = false;
};
