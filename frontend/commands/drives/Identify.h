// IDENTIFY: blinks the locate LEDs of drives so that they can be found:
// listed devices, the drives of a logical drive or an array, the SSDs of
// the SSD-cache logical drive, or the whole controller; for a time, until
// a key is pressed, or until a later STOP.
#pragma once

#include "RaidLib/types/AddrCollection.h"
#include "RaidLib/types/Ret.h"
#include "frontend/commands/QelmFunction.h"

#include <cstdint>

class Adapter;

class Identify : public QelmFunction {
public:
    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

    enum class Target { None, LogicalDrive, Device, Tembra, Array, All };
    static constexpr int Start = 0;
    static constexpr int Stop = 1;
    static constexpr int Neither = 3;

private:
    int readOptions(char** argv, int argc, int first);
    // The addresses to blink, or the outcome of a refusal.
    int collectTargets(Adapter* controller, AddrCollection& targets);
    void stopBlinking(NexlorPlugin* library, const AddrCollection& targets);
    // A request's result into returnCodes unless an earlier one failed.
    void keepResult(const Ret& result);

    Target target = Target::None;
    int32_t logicalDrive = 0;
    int32_t arrayNumber = 0;
    unsigned int blinkTime = 0;
    int mode = Neither;
    AddrCollection devices;
    bool failed = false; // a request of this run failed
};
