// One SAS management protocol frame to an expander, sent through a SCSI
// transport that can carry SMP; the caller fills the request.
#pragma once

#include "transport/commands/CommandRequests.h"
#include "transport/commands/CommandTransports.h"

class SMPCommand {
public:
    SMPCommand() = default;
    virtual ~SMPCommand() = default;
    Interface::SysMod::Command::SMPRequest& Request() { return m_request; }
    // True when sent and the transport left the status at 0.
    bool operator()(SCSIDevice& device);
    virtual bool sendCommand(SCSIDevice& device);

private:
    Interface::SysMod::Command::SMPRequest m_request;
};
