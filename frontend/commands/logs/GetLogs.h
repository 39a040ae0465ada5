// GETLOGS: one of a controller's logs (device errors, dead drives, events,
// statistics, cache statistics of logical drives, the console log, the
// monitor log, the hardware log), printed as it came, as a table or by its
// printer; or a log cleared (with the device log's error counters and
// targets), or the PPI table cleared.
#pragma once

#include "frontend/commands/QelmFunction.h"

#include <cstdint>

class GetLogs : public QelmFunction {
public:
    static constexpr int32_t Unset = -1;
    static constexpr int32_t NoHardwareType = 255;
    static constexpr unsigned long BufferSize = 3145728;

    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

    int32_t logType = 0;
    int32_t logicalDrive = 0;
    int32_t channelId = Unset;
    int32_t deviceId = Unset;
    int32_t errorCounter = 0;
    int32_t hardwareType = NoHardwareType;
    bool clear = false;
    bool ppi = false;
    bool tabular = false;

private:
    // The text of a fetched log as the command prints it.
    void printLog(char* buffer, unsigned long length, int controllerNumber, bool historyLog);
};
