// A ready SCSI request sent through the device framework's SCSI transport:
// the framework's command record around a request the caller built, with
// a time-out of 60 seconds, that counts as sent well only when the device
// answers with SCSI status GOOD. The request's CDB, data and sense memory
// stay the caller's and must live until the command has been sent.
#pragma once

#include "transport/scsi/ScsiCommand.h"

class QorScsiCommand : public ScsiCommand {
public:
    static constexpr unsigned TimeoutSeconds = 60;

    QorScsiCommand() = default;
    ~QorScsiCommand() override = default;

    // Copies every field of `request`; caching and pass-through off.
    void setRequest(Interface::SysMod::Command::SCSIRequest& request);
    // True when the device processed the request and its SCSI status is 0.
    bool sendCommand(SCSIDevice& device) override;
};
