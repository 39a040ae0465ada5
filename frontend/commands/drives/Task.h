// TASK: starts or stops a background task on a logical drive, on one hard
// drive or all eligible drives of a controller, or on the controller's SSD
// cache (TEMBRA): verify, verify with fix, clear, initialize, uninitialize,
// secure erase and the SSD cache's coherency check.
#pragma once

#include "RaidLib/types/Addr.h"
#include "frontend/arguments/SecretArgument.h"
#include "frontend/commands/QelmFunction.h"

#include <cstdint>
#include <string>

class Adapter;
class HardDrive;
class LogicalDrive;
class Progress;

class Task : public QelmFunction {
public:
    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

    int executeTembra(NexlorPlugin* library, Adapter* controller);

    // What the command line asked for, for the tests.
    bool starts() const { return start; }
    const std::string& taskWord() const { return task; }
    bool passwordGiven() const { return password.given(); }
    int32_t erasePattern() const { return pattern; }
    int32_t coherencyMode() const { return coherency; }
    bool allDevices() const { return all; }
    bool forced() const { return force; }

private:
    int parseDevice(char** argv, int argc);
    int executeLogicalDrive(NexlorPlugin* library, Adapter* controller);
    int startLogicalDriveTask(NexlorPlugin* library, LogicalDrive* drive, const Addr& address);
    int stopLogicalDriveTask(NexlorPlugin* library, LogicalDrive* drive, const Addr& address);
    int executeDevice(NexlorPlugin* library, Adapter* controller);
    int stopDeviceTask(NexlorPlugin* library, Adapter* controller, HardDrive* drive, const Progress* own);
    int startDeviceTask(NexlorPlugin* library, Adapter* controller, HardDrive* drive);
    int initializeAll(NexlorPlugin* library, Adapter* controller, bool uninitialize);
    int initializeOne(NexlorPlugin* library, Adapter* controller, HardDrive* drive, bool uninitialize);

    Addr controllerAddress() const;
    Addr deviceAddress() const;

    int32_t logicalDrive = 0;
    bool start = false;
    std::string task;
    bool logicalDriveTarget = false;
    bool deviceTarget = false;
    bool tembraTarget = false;
    bool all = false;
    bool force = false;
    int32_t channel = 0;
    int32_t device = 0;
    SecretArgument password;
    int32_t coherency = 2;
    int notReady = 0;
    int32_t pattern = 1;
};
