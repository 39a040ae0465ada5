// FAIRNESS: the controller's I/O fairness between large transfers: its
// mode, and the four parameters for reads and writes of 256 KB to 512 KB
// and above 512 KB.
#pragma once

#include "frontend/commands/QelmFunction.h"

#include "RaidLib/types/ControllerTuningRecords.h"

#include <cstdint>

class Adapter;

class Fairness : public QelmFunction {
public:
    enum Operation { GetParams = 0, SetMode = 1, SetParams = 2, None = 3 };

    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

private:
    Operation operation = None;
    int32_t mode = 0;
    FairnessParamDetails parameters{};
};

// "Disabled", "Enabled (Default)", "User Defined", else "Invalid".
const char* getFairnessModeString(uint32_t mode);
// The controller's fairness mode and, while it is on, its parameters.
void displayFairnessParameters(Adapter* controller);
