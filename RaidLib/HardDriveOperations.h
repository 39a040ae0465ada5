// The operations of a hard drive of the tree that the plug-in's task,
// boot, erase and ATA password operations call. The object model's HardDrive implements
// this interface, answering Ret(-1) (not supported); the back end's hard
// drive overrides them.
#pragma once

#include "RaidLib/ModelTypes.h"
#include "RaidLib/Ret.h"

class HardDriveOperations {
public:
    virtual ~HardDriveOperations() = default;

    // Task codes: 1 verify, 2 build/verify, 3 clear, 4 secure erase, 5 ATA
    // secure erase; 0 is no task.
    virtual Ret startTask(EnumHardDriveTask task, EnumErasePattern pattern, char* data) = 0;
    virtual Ret setBootable(EnumBootVolumeType type) = 0;
    virtual Ret enableEraseDrive() = 0;
    virtual Ret stopEraseDrive() = 0;
    virtual Ret setATASecurePassword(const char* password) = 0;
    virtual Ret clearATASecurePassword(const char* password) = 0;
};
