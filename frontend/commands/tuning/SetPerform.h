// SETPERFORM: switches a first-family controller to another performance
// mode; on a second-family controller it sets the monitor-and-performance
// delay or the degraded-performance optimisation.
#pragma once

#include "frontend/commands/QelmFunction.h"

#include <cstdint>

class SetPerform : public QelmFunction {
public:
    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

private:
    enum Form { Mode, MnpDelay, Dpo };
    Form form = Mode;
    int32_t mode = 0;
    uint32_t delay = 0;
    bool dpo = false;
};
