#include "transport/scsi/ScsiCommand.h"

#include "transport/commands/CommandRequests.h"
#include "transport/commands/ExchangeOutcome.h"
#include "common/records/NormalisedSense.h"

#include <cstring>

using namespace Interface::SysMod::Command;

bool ScsiCommand::operator()(SCSIDevice& device)
{
    resetOutcome();
    m_shortResponse = false;

    unsigned char sense[SenseBufferLength] = {};
    // A record may have put its own sense buffer into the request already.
    const bool ownSense = m_request.sense != nullptr && m_request.senseLength != 0;
    if (!ownSense) {
        m_request.sense = sense;
        m_request.senseLength = SenseBufferLength;
    }
    const uint32_t senseRoom = m_request.senseLength;
    m_request.lowLevelError = 0;
    m_request.commandStatus = 0;
    m_request.scsiStatus = 0;
    m_request.timeout = m_timeout;
    m_asked = movesData(m_request.transfer) ? m_request.dataLength : 0;

    m_request.senseReturned = 0;
    const bool sent = sendCommand(device);
    unsigned char* returnedSense = m_request.sense;
    // Only the sense bytes the path delivered are decoded: the rest of the
    // buffer is the zero fill it started with.
    uint32_t returnedLength = m_request.senseReturned;
    if (!ownSense) {
        m_request.sense = nullptr;
        m_request.senseLength = 0;
    }
    if (m_request.lowLevelError != 0) {
        // A controller that gave up on the device says so in its status.
        m_commandStatus = m_request.commandStatus;
        markNotDelivered(static_cast<int>(m_request.lowLevelError));
        return false;
    }
    if (m_shortResponse)
        markIncompleteAnswer();
    if (m_request.commandStatus == 0 && m_request.scsiStatus == 0) {
        // A record that refused before sending, or a send that failed
        // without any status: the command never left.
        if (!sent && !m_shortResponse)
            markNotDelivered(NotDeliveredStatus);
        return sent && !m_shortResponse;
    }
    m_commandStatus = m_request.commandStatus;
    m_scsiStatus = m_request.scsiStatus;
    // A count past the room given is never read past it.
    if (returnedLength > senseRoom)
        returnedLength = senseRoom;
    if (m_request.scsiStatus != 0 && returnedLength > 1)
        decodeSense(returnedSense, returnedLength);
    return endedWell(m_request, m_asked) && !m_shortResponse;
}

void ScsiCommand::decodeSense(const unsigned char* sense, uint32_t length)
{
    const StructureLayouts::Sense::NormalisedSense decoded = StructureLayouts::Sense::normalise(sense, length);
    m_senseKey = decoded.key;
    m_asc = decoded.asc;
    m_ascq = decoded.ascq;
    static_assert(sizeof decoded.specific == sizeof m_senseKeySpecific);
    std::memcpy(m_senseKeySpecific, decoded.specific, sizeof m_senseKeySpecific);
}

bool ScsiCommand::endedWell(const SCSIRequest& request, uint32_t asked)
{
    const uint32_t moved = movesData(request.transfer) ? request.dataLength : 0;
    return request.lowLevelError == 0 &&
           exchangeSucceeded(request.transfer, exchangeOutcome(true, request.commandStatus, request.scsiStatus,
                                                               asked, moved)) &&
           moved <= asked;
}

bool ScsiCommand::sendRequest(SCSIDevice& device)
{
    m_asked = movesData(m_request.transfer) ? m_request.dataLength : 0;
    return device.sendSCSICommand(*this);
}

bool ScsiCommand::sendCommand(SCSIDevice& device)
{
    return sendRequest(device) && endedWell(m_request, m_asked);
}

bool ScsiCommand::sendCdb(SCSIDevice& device, unsigned char* cdb, uint8_t cdbLength, EnTransferType transfer,
                          unsigned char* data, uint32_t length)
{
    m_request.cdb = cdb;
    m_request.cdbLength = cdbLength;
    m_request.transfer = transfer;
    m_request.data = movesData(transfer) ? data : nullptr;
    m_request.dataLength = movesData(transfer) ? length : 0;
    const bool sent = ScsiCommand::sendCommand(device);
    m_request.cdb = nullptr; // the CDB lives in the caller's frame
    return sent;
}
