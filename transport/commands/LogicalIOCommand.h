// Reads or writes blocks of a logical drive through the operating system.
#pragma once

#include "transport/commands/CommandRequests.h"
#include "transport/commands/CommandTransports.h"

class LogicalIOCommand {
public:
    LogicalIOCommand(bool write, unsigned char* buffer, unsigned length, unsigned short size, unsigned long long lba);
    virtual ~LogicalIOCommand() = default;
    Interface::SysMod::Command::LogicalIORequest& Request() { return m_request; }
    // True when sent and the transport left the status at 0.
    bool operator()(LogicalIODevice& device);
    virtual bool sendCommand(LogicalIODevice& device);

private:
    Interface::SysMod::Command::LogicalIORequest m_request;
};
