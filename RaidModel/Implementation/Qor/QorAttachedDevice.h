// What the back end's device classes give their attachment record and take
// from it, beyond what every physical device has: the framework device SCSI
// commands go to, the SCSI address fields of a drive, and the enclosure
// number and build step of an enclosure object.
#pragma once

#include "common/SharedPtr.h"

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
    // A drive takes the target, LUN and SCSI peripheral type of its
    // firmware-API record.
    virtual void takeScsiAddress(uint32_t target, uint32_t lun, uint32_t peripheralType)
    {
        (void)target;
        (void)lun;
        (void)peripheralType;
    }
    // An enclosure object: true with the number of its enclosure.
    virtual bool attachmentEnclosureNumber(uint64_t& number) const
    {
        (void)number;
        return false;
    }
    // An enclosure object of a firmware-API controller builds its contents
    // once its attachment exists.
    virtual void attachmentReady() {}
};
