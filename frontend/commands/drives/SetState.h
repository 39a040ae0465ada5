// SETSTATE: the state of one physical device (fail it, return it to
// Ready, enable an erased drive, start a rebuild, make it a hot spare) or
// forcing a failed logical drive back online. loadArguments reads either
// form; execute checks the device or logical drive against the tree and
// makes the one library call the change needs.
#pragma once

#include "RaidLib/types/AddrCollection.h"
#include "frontend/commands/QelmFunction.h"

#include <cstdint>

class Adapter;
class HardDrive;
class LogicalDrive;

class SetState : public QelmFunction {
public:
    int loadArguments(char** argv, int argc, NexlorPlugin* library) override;
    int execute(NexlorPlugin* library) override;
    int hasName(const char* word) override;
    void menuEntry() override;
    void displayHelp() override;

    // 1 the spare can protect the logical drive; 2 its level has no
    // redundancy; 3 the spare is too small; 4 a SATA spare for SAS
    // members; 5 a SAS spare for SATA members; 6 a member is missing.
    static int canProtect(Adapter* controller, HardDrive* spare, LogicalDrive* logicalDrive);

protected:
    int loadPhysicalArguments(char** argv, int argc, NexlorPlugin* library);
    int loadTargetList(char** argv, int argc, int first, Adapter* controller);
    int executePhysicalSetState(NexlorPlugin* library);
    int executeHotspare(NexlorPlugin* library, Adapter* controller, HardDrive* drive);
    int executeGlobalHotspare(NexlorPlugin* library, Adapter* controller, HardDrive* drive,
                              bool extended);
    int executeDedicatedHotspare(NexlorPlugin* library, Adapter* controller, HardDrive* drive,
                                 bool extended);
    int executeBrisnelPhysicalHotspare(NexlorPlugin* library);
    int executeLogicalSetState(NexlorPlugin* library);
    int forceQorLogDriveOnline(NexlorPlugin* library, LogicalDrive* logicalDrive);
    int forceTirvoLogDriveOnline(NexlorPlugin* library, Adapter* controller, LogicalDrive* logicalDrive);
    // "Cannot change device state from %s to %s\n\n" with the state names;
    // always 2.
    int cannotChange(int from, int to) const;
    Addr deviceAddress() const;
    // The hard drive at the device of the command line; null, with its
    // message printed, when there is no device there or it is no hard drive.
    HardDrive* addressedDrive(Adapter* controller) const;
    // The addressed controller and hard drive: 0, or 6 without the
    // controller, or 2 without the drive (its message printed).
    int lookUpDrive(NexlorPlugin* library, Adapter*& controller, HardDrive*& drive) const;

    bool deviceForm = true;
    uint32_t channelId = 0;
    uint32_t deviceId = 0;
    int requestedState = 0;
    bool eraseEnable = false;
    int currentState = 0;
    bool dedicated = false;
    int targetCount = 0;
    AddrCollection targetList;
    AddrCollection newTargetList;
    int spareType = 0;
    bool isTirvo = false;
    bool isQor = false;
    int logicalDriveNumber = 0;
    int ldTargetState = 2;
    bool advancedForce = false;
    int forceCommand = 1;
};
