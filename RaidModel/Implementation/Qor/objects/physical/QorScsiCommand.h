// A ready SCSI request sent through the device framework's SCSI transport:
// the framework's command record around a request the caller built, with
// a time-out of 60 seconds, that counts as sent well only when the exchange
// ended well as a whole (SCSI status GOOD, the transport's own status good,
// a write's every byte moved). The request's CDB, data and sense memory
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
    // True when the request ended well (ScsiCommand::endedWell).
    bool sendCommand(SCSIDevice& device) override;
};
