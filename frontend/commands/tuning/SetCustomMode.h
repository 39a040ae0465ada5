// SETCUSTOMMODE: the flags and parameters of the user-defined performance
// mode, from the command line or from a parameter file as GETPERFORM
// writes it; every value is checked against the controller's limits before
// the one write.
#pragma once

#include "frontend/commands/QelmFunction.h"
#include "fsaapi/adapter/FsaSpmParameters.h"

#include <bitset>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class SetCustomMode : public QelmFunction {
public:
    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

    // Reads the flags and parameters of a parameter file: 0, or 2 when the
    // file is missing or holds a value that is no value.
    int GetDataFromFile(const std::string& path);

    const std::vector<int>& enabledFlags() const { return enableList; }
    const std::vector<int>& disabledFlags() const { return disableList; }
    const std::map<int, uint32_t>& parameterValues() const { return parameterMap; }

private:
    // The flag number of a flag word the first time it is used, else 0.
    int getFlagValue(const char* word);
    // Builds the record to send; 2 (after its message) when a value is
    // refused.
    int buildRecord();

    bool enable = false;
    bool disable = false;
    bool params = false;
    std::vector<int> enableList;
    std::vector<int> disableList;
    std::map<int, uint32_t> parameterMap;
    std::string file;
    std::bitset<9> AlreadyUsedFlag;
    PERF_MODE_PARAMS record{};
    PERF_MODE_PARAMS minimum{};
    PERF_MODE_PARAMS maximum{};
};
