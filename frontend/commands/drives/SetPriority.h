// SETPRIORITY: the priority of one running logical-drive task, the
// controller's global task priority, or its rebuild or expand priority.
#pragma once

#include "frontend/commands/QelmFunction.h"

#include <cstdint>

class Adapter;

class SetPriority : public QelmFunction {
public:
    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

    int executeTaskSetPriority(NexlorPlugin* library, Adapter* controller);

    int32_t newPriority() const { return priority; }
    bool isGlobal() const { return global; }
    bool isCurrent() const { return current; }

private:
    int32_t priority = 0;
    int64_t taskID = 0;
    bool global = false;
    bool current = false;
    bool rebuild = false;
    bool expand = false;
};
