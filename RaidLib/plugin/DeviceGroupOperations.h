// The operations of a channel and of a SAF-TE enclosure of the tree that
// the plug-in calls. The object model's Channel and Enclosure implement
// them, answering Ret(-1) (not supported) where the back end acts.
#pragma once

#include "RaidLib/types/ModelTypes.h"
#include "RaidLib/types/Ret.h"

class ChannelOperations {
public:
    virtual ~ChannelOperations() = default;

    // Starts (true) or stops the blinking of the channel's devices.
    virtual Ret identifyDevice(bool start) = 0;
};

class EnclosureOperations {
public:
    virtual ~EnclosureOperations() = default;

    virtual Ret setAlarmState(EnumAlarmState state) = 0;
};
