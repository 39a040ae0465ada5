// Any other device of a firmware-API controller (removable disks, printers,
// scanners, media changers, enclosure processors that match no enclosure
// record, unknown devices); pass-through and blinking go to its attachment
// record.
#pragma once

#include "RaidLib/types/Ret.h"
#include "RaidModel/Interface/objects/physical/OtherDevice.h"

#include <cstdint>

class QorAdapter;

class QorOtherDevice : public OtherDevice {
public:
    // The caller adds it to the channel and builds its attachment record.
    QorOtherDevice(QorAdapter* controller, Channel* channel, unsigned long deviceID, EnumPhysicalDeviceType type);
    ~QorOtherDevice() override;

    bool isInstanceOf(const char* name) const override;
    const char* typeName() const override;
    void writeTo(Writer* writer) const override;

    Ret scsiPassThruCommand(SCSICommand& command) override;
    // -1 on a framework-family controller.
    virtual Ret identifyDevice(bool blink);
    using OtherDevice::identifyDevice;

    uint64_t scsiID = 0;
    uint64_t scsiLUN = 0;
    uint64_t scsiDeviceType = 0;
};
