// SETMONITORLOGSEVERITY: the highest syslog severity (0 emergency to 7
// debug) up to which the controller logs events in its monitor log.
#pragma once

#include "frontend/commands/QelmFunction.h"

#include <cstdint>

class SetMonitorLogSeverity : public QelmFunction {
public:
    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

private:
    int32_t level = 0;
};
