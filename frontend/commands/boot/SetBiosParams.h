// SETBIOSPARAMS: the controller's BIOS settings (runtime BIOS, array BBS
// support, drives shown at POST, backplane mode, halting on missing
// drives) and a second-family controller's POST prompt timeout.
#pragma once

#include "frontend/commands/QelmFunction.h"

#include <cstdint>

class SetBiosParams : public QelmFunction {
public:
    enum Keyword { RuntimeBios, ArrayBbsSupport, DisplayPdOnPost, BackplaneMode, HaltOnMissingDriveCount, PostPromptTimeout };

    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

private:
    Keyword keyword = RuntimeBios;
    int32_t value = 0;
};
