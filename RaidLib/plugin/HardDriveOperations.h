// The operations of a hard drive of the tree that the plug-in calls. The
// object model's HardDrive implements this interface, answering Ret(-1)
// (not supported); the back end's hard drive overrides them.
#pragma once

#include "RaidLib/types/AddrCollection.h"
#include "RaidLib/types/ModelTypes.h"
#include "RaidLib/types/Ret.h"

class ProgressCollection;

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

    // Raw drives and spares.
    virtual Ret createJBOD() = 0;
    virtual Ret deleteJBOD() = 0;
    virtual Ret createGlobalHotSpare() = 0;
    virtual Ret createCandidateHotSpare() = 0;
    virtual Ret createAssignedHotSpare(const AddrCollection& targets, EnumSpareType type) = 0;
    virtual Ret deleteHotSpare() = 0;
    virtual Ret deleteAssignedHotSpare(const AddrCollection& targets) = 0;

    // Settings, state and diagnostics.
    virtual Ret initializeHardDrive() = 0;
    virtual Ret setWriteCacheEnable(bool enable) = 0;
    virtual Ret downHardDrive(bool down) = 0;
    virtual Ret startDiskDiagnostic(EnumDiskDiagType type) = 0;
    virtual Ret abortDiskDiagnostic() = 0;
    virtual Ret getDiskDiagnosticProgress(DISK_DIAGNOSTIC_STATE& state) = 0;
    virtual Ret getDiskDiagnosticResults(DISK_DIAGNOSTIC_STATE& state) = 0;
    virtual Ret upgradeSATADriveFirmware(const char* imageFile, unsigned long chunkSize,
                                         unsigned char mode) = 0;
    // Appends the drive's running task, if any.
    virtual Ret getProgress(ProgressCollection& collection) = 0;
};
