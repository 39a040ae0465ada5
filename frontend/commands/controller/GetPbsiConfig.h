// GETPBSICONFIG: shows the controller's PBSI side-band interface settings.
#pragma once

#include "frontend/commands/QelmFunction.h"

#include <cstdint>

// Adds no data members of its own: loadArguments stores the controller number, and execute, which
// must run after it, uses that number.
class GetPbsiConfig : public QelmFunction {
public:
    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

private:

};
