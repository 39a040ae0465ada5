// VERIFYWRITE: enables or disables the controller's verification of
// every write.
#pragma once

#include "frontend/commands/QelmFunction.h"

#include <cstdint>

class VerifyWrite : public QelmFunction {
public:
    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

private:
    bool enable = false;
};
