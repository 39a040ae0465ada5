// What the back end's tape and SES-2 enclosure devices give their
// attachment record beyond what every physical device has: the framework
// device SCSI commands go to, and the number of the enclosure.
#pragma once

#include "common/containers/SharedPtr.h"

#include <cstdint>

namespace Core {
class Device;
}

class QorAttachedDevice {
public:
    virtual ~QorAttachedDevice() = default;

    // Framework family: the device SCSI commands are performed on (the
    // drive, the tape drive, the enclosure's processor); empty otherwise.
    virtual Common::shared_ptr<Core::Device> frameworkCommandDevice() const
    {
        return Common::shared_ptr<Core::Device>();
    }
    // An SES-2 enclosure device: true with the number of its enclosure.
    virtual bool attachmentEnclosureNumber(uint64_t& number) const
    {
        (void)number;
        return false;
    }
};
