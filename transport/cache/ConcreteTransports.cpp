/*
 * Carries requests from the transport objects to the command entry points, using each object's
 * handle. Most sends follow one path: refuse a device that already timed out in this pass, start a
 * timer, send, log the time, then record the low-level error. That record is what later sends
 * consult, so one timeout can spare the following commands their wait. SCSI and ATA requests also
 * pass on their cache flags.
 */
#include "transport/cache/ConcreteTransports.h"

#include "common/streams/DebugLogger.h"
#include "common/synchronization/Timer.h"
#include "transport/cache/CommandCache.h"
#include "transport/passthrough/CommandEntryPoints.h"
#include "transport/cache/CommandProfiling.h"
#include "transport/cache/TransportPassThrough.h"
#include "transport/cache/UnansweredDevices.h"

#include <cerrno>

using namespace Interface::SysMod::Command;
using Common::Synchronization::Timer;

namespace {

constexpr int CommandTrace = Common::DebugLogger::CommandMask;

// A device that timed out earlier in the running re-enumeration is sent
// nothing, on any transport: the command fails at once as one that timed
// out.
bool skipUnanswered(const std::string& handle, uint32_t& lowLevelError)
{
    // On true the caller returns at once, so a skipped command is neither timed nor recorded
    // again.
    if (!Core::SysMod::timedOutInThisPass(handle))
        return false;
    // Set here because no send will fill it in; callers that inspect the request see an ordinary
    // timeout.
    lowLevelError = ETIMEDOUT;
    return true;
}

} // namespace

bool ConcreteSCSIDevice::sendSCSIRequest(SCSIRequest& request, bool passThrough, bool noCache) const
{
    if (skipUnanswered(m_handle, request.lowLevelError))
        return false;
    const Timer timer(Interface::CommandMod::profilingEnabled());
    const bool sent = ProcessSCSICommand(m_handle, request, passThrough, noCache);
    // A request without a CDB is logged with code 0 instead of reading through a null pointer.
    logCommandTime(timer, CommandTrace, "SCSI Command", request.cdb != nullptr ? request.cdb[0] : 0);
    // Must follow the send, which sets the error this records for the handle.
    Core::SysMod::noteCommandError(m_handle, request.lowLevelError);
    // Success needs SCSI status 0 too; a false result with no low-level error can thus mean that
    // the device answered with another status.
    return sent && request.scsiStatus == 0;
}

bool ConcreteSCSIDevice::sendSMPRequest(SMPRequest& request) const
{
    if (skipUnanswered(m_handle, request.lowLevelError))
        return false;
    const Timer timer(Interface::CommandMod::profilingEnabled());
    const bool sent = ProcessSMPCommand(m_handle, request);
    logCommandTime(timer, CommandTrace, "SMP Command", request.function);
    Core::SysMod::noteCommandError(m_handle, request.lowLevelError);
    // Tells only that the command was sent; the request holds whatever the device answered.
    return sent;
}

bool ConcreteSCSIDevice::CanSendSMPCommand() const
{
    // The full qualification is needed: inside the class the bare name finds this member, not the
    // free function that takes a handle.
    return Interface::SysMod::Command::CanSendSMPCommand(m_handle);
}

bool ConcreteSCSIDevice::rescanScsiBus() const { return ProcessRegNewDisk(m_handle); }

bool ConcreteATADevice::sendATARequest(ATARequest& request, bool passThrough, bool noCache) const
{
    if (skipUnanswered(m_handle, request.lowLevelError))
        return false;
    const Timer timer(Interface::CommandMod::profilingEnabled());
    const bool sent = ProcessATACommand(m_handle, request, passThrough, noCache);
    logCommandTime(timer, CommandTrace, "ATA Command");
    Core::SysMod::noteCommandError(m_handle, request.lowLevelError);
    // No ATA status is judged here, unlike the SCSI status above.
    return sent;
}

bool ConcreteNVMEDevice::sendNVMERequest(NVMERequest& request) const
{
    if (skipUnanswered(m_handle, request.lowLevelError))
        return false;
    const Timer timer(Interface::CommandMod::profilingEnabled());
    const bool sent = ProcessNVMECommand(m_handle, request);
    logCommandTime(timer, CommandTrace, "NVME Command");
    Core::SysMod::noteCommandError(m_handle, request.lowLevelError);
    return sent;
}

// Takes the short path, neither consulting nor updating the record of timed-out devices. The
// low-level error goes into the result instead, so true means sent without such an error.
bool ConcreteLogicalIODevice::sendLogicalIORequest(LogicalIORequest& request) const
{
    const Timer timer(Interface::CommandMod::profilingEnabled());
    const bool sent = ProcessLogicalIOCommand(m_handle, request);
    logCommandTime(timer, CommandTrace, "Logical IO Command");
    return sent && request.lowLevelError == 0;
}

bool ConcreteCSMIDevice::sendCSMICommand(CSMIRequest& request) const
{
    if (skipUnanswered(m_handle, request.lowLevelError))
        return false;
    const Timer timer(Interface::CommandMod::profilingEnabled());
    const bool sent = ProcessCSMICommand(m_handle, request);
    logCommandTime(timer, CommandTrace, "CSMI Command");
    // The error is recorded whether or not the send succeeded, as on the SCSI path.
    Core::SysMod::noteCommandError(m_handle, request.lowLevelError);
    return sent;
}
