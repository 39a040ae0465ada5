// TEMBRAWRITECACHE: turns the controller's SSD-cache write caching on or
// off (a hidden command).
#pragma once

#include "frontend/commands/QelmFunction.h"

class TembraWrite : public QelmFunction {
public:
    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

private:
    bool turnOn = false;
};
