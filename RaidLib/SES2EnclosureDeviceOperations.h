// The operation of an SES-2 enclosure device of the tree that the plug-in
// calls to set its configuration mode. The object model's
// SES2EnclosureDevice implements it, answering Ret(-1) (not supported);
// the back end's enclosure device overrides it.
#pragma once

#include "RaidLib/Ret.h"

class SES2EnclosureDeviceOperations {
public:
    virtual ~SES2EnclosureDeviceOperations() = default;

    virtual Ret setConfigurationMode(unsigned int mode) = 0;
};
