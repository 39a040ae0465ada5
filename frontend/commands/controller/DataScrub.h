// CONSISTENCYCHECK: the controller's background consistency check: on
// (with an idle delay), off, its period, how many run in parallel, the
// inconsistency event notification and the repair policy.
#pragma once

#include "frontend/commands/QelmFunction.h"

#include <cstdint>

class Adapter;

class DataScrub : public QelmFunction {
public:
    enum Form { On, Off, Period, ParallelCount, EventNotify, RepairPolicy };
    static constexpr int32_t NoDelay = 2147483647;
    static constexpr int32_t ModeNotSet = 3;

    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

private:
    int onOffCheck(NexlorPlugin* library, Adapter* controller);

    Form form = Off;
    int32_t mode = ModeNotSet;
    int32_t delay = NoDelay;
    int32_t value = 0;
};
