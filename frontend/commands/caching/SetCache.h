// SETCACHE: caching policy at four levels: a logical drive's read, write or
// whole cache; one physical drive's write cache or the controller-wide
// write-cache mode of all SAS or all SATA drives; the controller's global
// physical-drive write-cache policy; and the controller's cache ratio,
// waiting for cache room and write caching without a battery.
#pragma once

#include "frontend/commands/QelmFunction.h"

#include <cstdint>
#include <string>

class Adapter;

class SetCache : public QelmFunction {
public:
    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

    // Hard-drive write-cache modes as the command line gives them.
    static constexpr int WriteThrough = 1;
    static constexpr int WriteBack = 0;
    static constexpr int NotGiven = 4;
    static constexpr int NotSupported = 3;

private:
    int loadLogicalDrive(char** words, int n);
    int loadDevice(char** words, int n);
    int loadDeviceAll(char** words, int n);
    int loadControllerSetting(char** words, int n);

    int executeLogicalDrive(NexlorPlugin* library, Adapter* controller);
    int executeDeviceAll(NexlorPlugin* library, Adapter* controller);
    int executeDevice(NexlorPlugin* library, Adapter* controller);
    int executeSingleDevice(NexlorPlugin* library, Adapter* controller);
    int executeDeviceTypes(NexlorPlugin* library, Adapter* controller);
    int executeControllerSetting(NexlorPlugin* library, Adapter* controller);

    bool logicalTarget = false;
    bool deviceTarget = false;
    bool deviceAllTarget = false;
    bool settingTarget = false;
    int32_t logicalDrive = 2147483647;
    int cacheKind = 0;        // 1 read, 2 write, 3 whole cache
    int logicalMode = 0;      // EnumLogicalDriveCacheMode
    int32_t channel = 2147483647;
    int32_t deviceID = 2147483647;
    int deviceMode = 0;
    bool sasGiven = false;
    bool sataGiven = false;
    int sasMode = NotGiven;
    int sataMode = NotGiven;
    int globalPolicy = 0;     // 0 disable, 1 enable, 2 drive specific
    std::string settingName;
    int32_t readPercent = 0;
    int32_t writePercent = 0;
    bool enable = false;
};
