// The operations of any physical device of the tree (hard drive, tape,
// optical, enclosure, SES-2 enclosure device, other device) that the
// plug-in calls. The object model's PhysicalDevice implements this
// interface, answering Ret(-1) (not supported); the back end's devices
// override what they support.
#pragma once

#include "RaidLib/types/ModelTypes.h"
#include "RaidLib/types/Ret.h"

class SATACommand;
class SCSICommand;

class PhysicalDeviceOperations {
public:
    virtual ~PhysicalDeviceOperations() = default;

    // The SAS IT-nexus loss time of the device.
    virtual Ret setITNexusLossTime(unsigned short time) = 0;
    virtual Ret setState(EnumPhysicalDeviceState state) = 0;
    // Sends the command; its status and data land in the record.
    virtual Ret scsiPassThruCommand(SCSICommand& command) = 0;
    virtual Ret sataPassThruCommand(SATACommand& command) = 0;
    // Starts (true) or stops the blinking of the device.
    virtual Ret identifyDevice(bool start, unsigned int value) = 0;
};

// The firmware download of a SAS drive by WRITE BUFFER, offered by the
// physical devices that can do it.
class SASDriveFirmwareOperations {
public:
    virtual ~SASDriveFirmwareOperations() = default;

    // Mode 255 and buffer ID 255 mean that none is given.
    virtual Ret upgradeSASDriveFirmware(const char* imageFile, unsigned long length,
                                        unsigned char mode, unsigned char bufferID) = 0;
};
