// SETPBSICONFIG: one setting of the controller's PBSI side-band interface:
// its bus frequency, clock stretching, slave address, or the interface
// itself.
#pragma once

#include "frontend/commands/QelmFunction.h"

#include <cstdint>

class SetPbsiConfig : public QelmFunction {
public:
    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

private:
    enum Form { Frequency, ClockStretch, SlaveAddress, Pbsi };
    Form form = Frequency;
    int32_t value = 0;
};
