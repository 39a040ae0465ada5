// SETTEMBRA: the controller's SSD cache: the SSDs of its pool, clearing the
// pool, the pool's flush-and-fetch rate, read/write balance and dirty-page
// threshold, non-redundant write caching, and per logical drive SSD read
// caching, SSD write caching and the SSD write-cache policy.
#pragma once

#include "RaidLib/types/Addr.h"
#include "RaidLib/types/Ret.h"
#include "frontend/commands/QelmFunction.h"

#include <cstdint>
#include <string>
#include <vector>

class Adapter;
class LogicalDrive;

class SetTembra : public QelmFunction {
public:
    // The operations, as the command line asks for them.
    enum Operation : int {
        None = 0,
        AddToPool = 1,
        RemoveFromPool = 2,
        ClearPool = 3,
        ReadCacheOn = 4,
        ReadCacheOff = 5,
        WriteCacheOn = 6,
        WriteCacheOff = 7,
        WriteCachePolicy = 8,
        DirtyPageThreshold = 9,
        FlushAndFetchRate = 10,
        ReadWriteBalance = 11,
        NonRedundantOn = 12,
        NonRedundantOff = 13,
    };

    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

    int executeAdapter(NexlorPlugin* library, Adapter* controller);
    int executeDisk(NexlorPlugin* library, Adapter* controller);
    int executeLogical(NexlorPlugin* library, Adapter* controller);

private:
    int loadDevices(char** words, int n);
    int loadLogicalDrives(char** words, int n);
    int loadValue(char** words, int n);
    int refuseAdapterOperation(Adapter* controller);
    int changeAdapter(NexlorPlugin* library, Adapter* controller);
    // One logical drive of the logical-drive form; false when it failed.
    bool changeLogicalDrive(NexlorPlugin* library, Adapter* controller, LogicalDrive* cache, int32_t number,
                            bool& called, bool& confirmed);

    int operation = None;
    bool all = false;
    int32_t flushAndFetchRate = 0;
    int32_t readFactor = 0;
    int32_t writeFactor = 0;
    int32_t dirtyPageThreshold = 0;
    std::vector<int32_t> logicalDrives;
    std::vector<Addr> devices;
    std::string optionWord;
    int writeCachePolicy = 0; // 1 WB, 2 INSTWB, 3 WT, 4 WBWITHWT; 0 not given
    Ret firstFailure;
    bool anyFailure = false;
};
