// The operations of an SES-2 enclosure device of the tree, and of one of
// its SES elements, that the plug-in calls. The object model's
// SES2EnclosureDevice and SESElement implement them; the device-facing
// ones refuse there (Ret(-1)) and the back end's enclosure device
// overrides them.
#pragma once

#include "RaidLib/types/ModelTypes.h"
#include "RaidLib/types/Ret.h"

class SES2EnclosureDeviceOperations {
public:
    virtual ~SES2EnclosureDeviceOperations() = default;

    virtual Ret setConfigurationMode(unsigned int mode) = 0;
    virtual Ret upgradeSES2EnclosureFirmware(const char* imageFile,
                                             EnumSES2EnclosureUpgradeType type,
                                             unsigned long chunkSize, unsigned char mode) = 0;
    virtual Ret setAlarmState(EnumAlarmState state) = 0;
    // The control bytes of the device's enclosure element; -1 without one.
    virtual Ret setControlBytes(unsigned char b0, unsigned char b1, unsigned char b2,
                                unsigned char b3) = 0;
};

class SESElementOperations {
public:
    virtual ~SESElementOperations() = default;

    // The element's control bytes, sent through its enclosure device; -1
    // when it belongs to none.
    virtual Ret setControlBytes(unsigned char b0, unsigned char b1, unsigned char b2,
                                unsigned char b3) = 0;
};
