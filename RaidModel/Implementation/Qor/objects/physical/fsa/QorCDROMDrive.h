// An optical drive behind a firmware-API controller: the model's CD-ROM
// drive with the drive's SCSI address fields. Pass-through and locating
// the drive go to its attachment record.
#pragma once

#include "RaidLib/types/Ret.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorAttachedDevice.h"
#include "RaidModel/Interface/objects/physical/OpticalDrive.h"

#include <cstdint>

class QorAdapter;

class QorCDROMDrive : public CDROMDrive, public QorAttachedDevice {
public:
    // The caller adds the drive to its channel and builds its attachment.
    QorCDROMDrive(QorAdapter* controller, Channel* channel, unsigned long deviceID);
    QorCDROMDrive(const QorCDROMDrive&) = delete;
    QorCDROMDrive& operator=(const QorCDROMDrive&) = delete;
    ~QorCDROMDrive() override;

    bool isInstanceOf(const char* name) const override;
    const char* typeName() const override;
    void writeTo(Writer* writer) const override;

    // -1 on a framework-family controller, -2 without attachment.
    Ret scsiPassThruCommand(SCSICommand& command) override;
    virtual Ret identifyDevice(bool on);
    using CDROMDrive::identifyDevice;

    uint64_t scsiID = 0;
    uint64_t scsiLUN = 0;
    uint64_t scsiDeviceType = 0;
};
