// EXPANDERLIST: the SAS expanders the controller's SES-2 enclosure devices
// report, numbered across all enclosures.
#pragma once

#include "frontend/commands/QelmFunction.h"

class ExpanderList : public QelmFunction {
public:
    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;
};
