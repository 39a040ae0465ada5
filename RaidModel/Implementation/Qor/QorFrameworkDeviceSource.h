// What the back end's device objects of framework-family controllers give
// their attachment record: the framework device their commands go to (the
// drive, the tape drive, or the enclosure's processor).
#pragma once

#include "common/SharedPtr.h"

namespace Core {
class Device;
}

class QorFrameworkDeviceSource {
public:
    virtual ~QorFrameworkDeviceSource() = default;
    // The device SCSI commands are performed on; empty when there is none.
    virtual Common::shared_ptr<Core::Device> frameworkCommandDevice() const = 0;
};
