#include "transport/commands/LogicalIOCommand.h"
#include "transport/commands/SMPCommand.h"

#include <algorithm>

using namespace Interface::SysMod::Command;

bool SMPCommand::operator()(SCSIDevice& device)
{
    m_request.lowLevelError = 0;
    const bool sent = sendCommand(device);
    return sent && m_request.lowLevelError == 0;
}

bool SMPCommand::sendCommand(SCSIDevice& device)
{
    return device.sendSMPCommand(*this) && m_request.lowLevelError == 0;
}

LogicalIOCommand::LogicalIOCommand(bool write, unsigned char* buffer, unsigned length, unsigned short size,
                                   unsigned long long lba)
{
    m_request.transfer = write ? TransferOut : TransferIn;
    m_request.lba = lba;
    m_request.data = buffer;
    m_request.dataLength = length;
    m_request.blockSize = size;
}

bool LogicalIOCommand::operator()(LogicalIODevice& device)
{
    m_request.lowLevelError = 0;
    const uint32_t asked = m_request.dataLength;
    const bool sent = sendCommand(device);
    // The transport leaves the bytes moved in the length, never more than
    // the buffer offered.
    m_moved = sent ? std::min(m_request.dataLength, asked) : 0;
    m_request.dataLength = asked;
    return sent && m_request.lowLevelError == 0;
}

bool LogicalIOCommand::sendCommand(LogicalIODevice& device)
{
    return device.sendLogicalIOCommand(*this) && m_request.lowLevelError == 0;
}
