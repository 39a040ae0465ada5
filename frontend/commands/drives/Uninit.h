// UNINIT: uninitialises ready or raw drives of a first-family controller
// so that it can pass them through in HBA mode.
#pragma once

#include "frontend/commands/QelmFunction.h"

#include <cstdint>
#include <utility>
#include <vector>

class Uninit : public QelmFunction {
public:
    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

private:
    // (channel, device) pairs; empty for ALL.
    std::vector<std::pair<int32_t, int32_t>> drives;
};
