// SETCONNECTORMODE: the functional modes of a controller's connectors,
// which take effect at the next start of the system.
#pragma once

#include "frontend/commands/QelmFunction.h"

#include <cstdint>
#include <map>

class SetConnectorMode : public QelmFunction {
public:
    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

    static const char* modeName(int mode);

private:
    std::map<int32_t, int32_t> requested; // connector number to mode
};
