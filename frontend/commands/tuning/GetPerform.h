// GETPERFORM: the parameters of a performance mode (the current one by
// default), printed and optionally saved to a parameter file.
#pragma once

#include "frontend/commands/QelmFunction.h"
#include "fsaapi/adapter/FsaSpmParameters.h"

#include <cstdint>
#include <string>

class GetPerform : public QelmFunction {
public:
    static constexpr const char* DefaultFile = "PerformanceMode.cfg";

    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

    // The record's flags and parameters under the mode's name.
    static void DisplayPerformanceDetails(int mode, const PERF_MODE_PARAMS& record);
    // Writes the record as a parameter file, put in place only once written
    // whole (config_write_whole, which says why it could not be): 0, or 2
    // when the user declined to replace the file or it could not be written.
    static int SaveInFile(const std::string& path, int mode, const PERF_MODE_PARAMS& record);
    // The parameter file's text of the record: the mode's heading, then
    // its flags and parameters.
    static std::string FileText(int mode, const PERF_MODE_PARAMS& record);

private:
    int32_t mode = -1; // -1: the controller's current mode
    bool hidden = false;
    bool save = false;
    std::string file = DefaultFile;
    PERF_MODE_PARAMS record{};
};
