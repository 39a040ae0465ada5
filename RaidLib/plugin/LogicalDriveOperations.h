// The operations of a logical drive of the tree that the plug-in calls.
// The object model's LogicalDrive implements this interface, answering
// Ret(-1) (not supported) except for setName, which stores the name; the
// back end's logical drive overrides them.
#pragma once

#include "RaidLib/types/AddrCollection.h"
#include "RaidLib/types/ChunkSpec.h"
#include "RaidLib/types/LogicalDriveSpec.h"
#include "RaidLib/types/ModelTypes.h"
#include "RaidLib/types/Ret.h"

#include <vector>

class ProgressCollection;

class LogicalDriveOperations {
public:
    virtual ~LogicalDriveOperations() = default;

    virtual Ret deleteLogicalDrive() = 0;
    virtual Ret setName(const char* name) = 0;
    virtual Ret setCache(EnumLogicalDriveCacheMode read, EnumLogicalDriveCacheMode write) = 0;
    virtual Ret initializeLogicalDrive(EnumInitMethod method, EnumPriorityLevel priority) = 0;
    virtual Ret synchronize() = 0;
    virtual Ret verify() = 0;
    virtual Ret setStripeSize(EnumStripeSize size) = 0;
    virtual Ret increaseSize(const std::vector<ChunkSpec>& chunks, EnumPriorityLevel priority) = 0;
    virtual Ret modify(const LogicalDriveSpec& spec) = 0;
    virtual Ret setBootable(bool bootable, EnumBootVolumeType type) = 0;
    virtual Ret setState(EnumLogicalDeviceState state, EnumLogicalDeviceFOCmd command,
                         unsigned long value) = 0;
    virtual Ret setPMEnabled(bool enable) = 0;
    virtual Ret setPMTimers(unsigned long first, unsigned long second, unsigned long third) = 0;
    virtual Ret createSnapshot(const Addr& target, bool flag) = 0;
    virtual Ret removeSnapshot() = 0;
    virtual Ret containerSwapDrives() = 0;
    virtual Ret setArrayAccelerator(bool enable) = 0;
    virtual Ret reenableLogicalDrive() = 0;
    virtual Ret moveLogicalDriveToArray(AddrCollection& drives) = 0;

    // The SSD cache.
    virtual Ret isTembraHasDirtyData() = 0;
    virtual Ret setTembraPreferredCache(EnumTembraPreferredSetting setting) = 0;
    virtual Ret setPreferredTembraWriteCache(EnumTembraWriteCachePreferredSetting setting,
                                             EnumTembraWriteCachePolicySetting policy) = 0;

    // Identification and tasks.
    virtual Ret identifyDevice(bool start, unsigned int value) = 0;
    virtual Ret setTaskPriority(unsigned long task, EnumPriorityLevel level) = 0;
    // Appends the drive's running tasks.
    virtual Ret getProgress(ProgressCollection& collection) = 0;
};
