// The operations of any physical device of the tree (hard drive, tape,
// optical, enclosure, SES-2 enclosure device, other device) that the
// plug-in calls. The object model's PhysicalDevice implements this
// interface, answering Ret(-1) (not supported).
#pragma once

#include "RaidLib/Ret.h"

class PhysicalDeviceOperations {
public:
    virtual ~PhysicalDeviceOperations() = default;

    // The SAS IT-nexus loss time of the device.
    virtual Ret setITNexusLossTime(unsigned short time) = 0;
};
