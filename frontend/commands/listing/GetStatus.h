// GETSTATUS: the background tasks running on one controller's logical
// drives and hard drives.
#pragma once

#include "RaidLib/types/Ret.h"
#include "RaidModel/Interface/records/controller/Progress.h"
#include "frontend/commands/QelmFunction.h"

class GetStatus : public QelmFunction {
public:
    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

    void displayProgress(NexlorPlugin* library, const Progress& record);

private:
    bool shown = false;
    unsigned long limit = 0;
    ProgressCollection tasks;
    bool failedRead = false;
    Ret firstFailure{0};
};
