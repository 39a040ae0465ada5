// SETARRAYPARAM: the spare type of an array of a second-family controller
// (Dedicated or Auto Replace), or the consolidation of its free space.
#pragma once

#include "frontend/commands/QelmFunction.h"

#include <cstdint>

class SetArrayParam : public QelmFunction {
public:
    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

private:
    int32_t arrayNumber = 2147483647;
    int arrayParam = 0;   // 0 none, 1 SPARETYPE, 2 CONSOLIDATESPACE
    int newSpareType = 2; // 2 Dedicated, 4 Auto Replace
};
