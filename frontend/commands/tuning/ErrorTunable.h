// ERRORTUNABLE: chooses one of the controller's built-in error-handling
// profiles, prints (and saves) the thresholds of a profile, or writes
// single thresholds from the command line or from a parameter file.
#pragma once

#include "frontend/commands/QelmFunction.h"

#include "RaidLib/types/ControllerTuningRecords.h"

#include <cstdint>
#include <string>

class Adapter;

class ErrorTunable : public QelmFunction {
public:
    enum Operation { SetProfile, GetParams, ConfigParams };
    static constexpr int ThresholdCount = 13;
    static constexpr const char* DefaultFile = "ErrorTunableParams.cfg";

    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

private:
    int parseGetParams(char** argv, int argc);
    int parsePairs(char** argv, int argc);
    int getParams(NexlorPlugin* library, Adapter* controller);
    // 0 when written, 2 when the file was refused or could not be written.
    int saveParams();
    int readFile();

    Operation operation = SetProfile;
    int32_t profile = 0;
    bool profileGiven = false;
    bool withFile = false; // SAVE or FILE
    std::string fileName = DefaultFile;
    ERROR_TUNABLE_PARAM_STRUCT record{};
};
