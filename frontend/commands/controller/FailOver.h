// FAILOVER: turns the controller's automatic failover on or off.
#pragma once

#include "frontend/commands/QelmFunction.h"

#include <cstdint>

class FailOver : public QelmFunction {
public:
    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

private:
    bool on = false;
};
