/*
 * Sends a controller's BMIC commands through the command cache, timing each one, and remembers one
 * read size per command code. The request inside the command is filled in place, so callers find
 * data and statuses there after the send.
 */
#include "transport/cache/ConcreteBMICDevice.h"

#include "transport/bmic/BmicCommand.h"
#include "transport/cache/CommandCache.h"
#include "transport/cache/CommandProfiling.h"

namespace {
constexpr int BmicTimingMask = 16;
}

ConcreteBMICDevice::ConcreteBMICDevice(const std::string& handle, const unsigned short& maxLogicalUnits,
                                       const unsigned short& maxPhysicalUnits)
    : m_handle(handle), m_maxLogicalUnits(maxLogicalUnits), m_maxPhysicalUnits(maxPhysicalUnits)
{
}

bool ConcreteBMICDevice::sendBMICCommand(BmicCommand& command) const
{
    const Common::Synchronization::Timer timer(Interface::CommandMod::profilingEnabled());
    auto& request = command.Request();
    const bool sent = ProcessBMICCommand(m_handle, request, command.PassThrough(), command.NoCache());
    logCommandTime(timer, BmicTimingMask, "BMIC Opcode", request.opcode);
    // A command that was sent but ended with another SCSI status also returns false; the command
    // status is not judged here and stays in the request.
    return sent && request.scsiStatus == 0;
}

unsigned int ConcreteBMICDevice::readSizeFromCacheFor(const unsigned char& commandCode)
{
    return m_readSizes[commandCode];
}

void ConcreteBMICDevice::WriteSizeToCacheFor(const unsigned char& commandCode, const unsigned int& size)
{
    // A later size for the same code replaces the earlier one.
    m_readSizes[commandCode] = size;
}
