// Reads or writes blocks of a logical drive through the operating system.
#pragma once

#include "transport/commands/CommandRequests.h"
#include "transport/commands/CommandTransports.h"

class LogicalIOCommand {
public:
    LogicalIOCommand(bool write, unsigned char* buffer, unsigned length, unsigned short size, unsigned long long lba);
    virtual ~LogicalIOCommand() = default;
    Interface::SysMod::Command::LogicalIORequest& Request() { return m_request; }
    // True when sent, the transport left the status at 0 and the path
    // judged the transfer good (a write moved every byte). The request
    // keeps its length for another run; bytesMoved() tells what moved.
    bool operator()(LogicalIODevice& device);
    virtual bool sendCommand(LogicalIODevice& device);
    // The bytes the last run moved (those of a read that arrived).
    uint32_t bytesMoved() const { return m_moved; }

private:
    Interface::SysMod::Command::LogicalIORequest m_request;
    uint32_t m_moved = 0;
};
