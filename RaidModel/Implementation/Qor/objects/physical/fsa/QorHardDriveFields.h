// The settings of a drive that the object model keeps protected and that
// the device attachment fills from the firmware-API record: health
// support, write-cache mode and support, self-test support and the
// operating-system partition flag.
#pragma once

#include "RaidModel/Interface/objects/physical/HardDrive.h"

class QorHardDriveFields : private HardDrive {
public:
    static void setPfa(HardDrive& drive, bool supported, bool enabled, bool error)
    {
        drive.*(&QorHardDriveFields::pfaSupported) = supported;
        drive.pfaEnabled = enabled;
        drive.*(&QorHardDriveFields::pfaError) = error;
    }
    static void setWriteCache(HardDrive& drive, int mode, bool supported)
    {
        drive.*(&QorHardDriveFields::writeCacheEnable) = static_cast<EnumHardDriveCacheMode>(mode);
        drive.*(&QorHardDriveFields::writeCacheEnableSupported) = supported;
    }
    static void setSelfTestAndPartition(HardDrive& drive, bool selfTest, bool osPartition)
    {
        drive.*(&QorHardDriveFields::selfTestSupported) = selfTest;
        drive.*(&QorHardDriveFields::OSPartitionInfo) = osPartition;
    }

private:
    QorHardDriveFields() = delete;
};
