// SETPOWER: power management of a controller and its logical drives: the
// daily stay-awake window, how many drives spin up at a time, a logical
// drive's slow-down, power-off and verify timers, and (second family) the
// controller's power mode.
#pragma once

#include "frontend/commands/QelmFunction.h"

#include <cstdint>

class Adapter;
class LogicalDrive;

class SetPower : public QelmFunction {
public:
    enum Kind { None = 0, StayAwakeOff = 1, StayAwakeWindow = 2, SpinupLimits = 3, LogicalDriveOff = 4,
                LogicalDriveTimers = 5 };

    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

    // HHMM as minutes after midnight; -1 for a time outside 0000 to 2359.
    static int64_t minutesOfDay(int64_t hhmm);
    // The days byte of a day word (bit 0 Sunday to bit 6 Saturday), 0 for
    // any other word.
    static uint8_t dayBit(const char* word);

private:
    int parseStayAwake(char** argv, int argc);
    int parseLogicalDrive(char** argv, int argc);
    int stayAwakeWindow(NexlorPlugin* library, Adapter* controller);
    int spinupLimits(NexlorPlugin* library, Adapter* controller);
    int logicalDriveTimers(NexlorPlugin* library, LogicalDrive* drive);
    // Prints the out-of-range line of `value` and the help; 2.
    int outOfRange(int64_t value);

    Kind kind = None;
    bool powerModeForm = false;
    int32_t logicalDrive = 0;
    int32_t start = -1;
    int32_t end = -1;
    int32_t internal = -1;
    int32_t external = -1;
    int64_t slowdown = -1;
    int64_t poweroff = -1;
    int64_t verify = -1; // hours as given
    int32_t powerMode = 4;
    uint8_t dow = 0; // the days of the stay-awake window
};
