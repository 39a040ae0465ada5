// SETCONTROLLERPARAM: a second-family controller's queue depth, RAID 1
// write buffering, spare activation mode, elevator sort or latency.
#pragma once

#include "frontend/commands/QelmFunction.h"

#include <cstdint>

class SetControllerParam : public QelmFunction {
public:
    enum Parameter { QueueDepth, Raid1WriteBuffering, SpareActivationMode, ElevatorSort, Latency };

    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

private:
    Parameter parameter = QueueDepth;
    int32_t value = 0;
};
