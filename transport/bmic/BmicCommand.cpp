#include "transport/bmic/BmicCommand.h"

#include "common/streams/DebugLogger.h"
#include "common/synchronization/Sleep.h"
#include "transport/commands/CommandRequests.h"
#include "transport/commands/ExchangeOutcome.h"
#include "common/records/NormalisedSense.h"

#include <cstring>

namespace {

namespace ScsiStatus = StructureLayouts::ScsiStatus;
namespace SenseKey = StructureLayouts::SenseKey;
constexpr unsigned char LogicalUnitNotReady = 4;
using namespace Interface::SysMod::Command;

} // namespace

bool BmicCommand::callsForRetry(unsigned char scsiStatus, const unsigned char* sense, std::size_t senseLength)
{
    if (scsiStatus != ScsiStatus::CheckCondition)
        return false;
    const StructureLayouts::Sense::NormalisedSense decoded = StructureLayouts::Sense::normalise(sense, senseLength);
    const unsigned char key = decoded.key;
    const unsigned char asc = decoded.asc;
    return StructureLayouts::Sense::isUnitAttention(scsiStatus, key) ||
           ((key == SenseKey::NotReady || key == SenseKey::IllegalRequest) && asc == LogicalUnitNotReady);
}

std::size_t BmicCommand::senseDelivered() const
{
    return m_request.senseReturned < m_request.senseLength ? m_request.senseReturned : m_request.senseLength;
}

bool BmicCommand::operator()(BMICDevice& device)
{
    resetOutcome();

    unsigned char sense[SenseBufferLength] = {};
    m_request.sense = sense;
    m_request.senseLength = SenseBufferLength;
    m_request.timeout = m_timeout;

    PreProcessCommand();

    bool sent = false;
    unsigned int attempts = 0;
    bool retry = false;
    do {
        m_request.lowLevelError = 0;
        m_request.commandStatus = 0;
        m_request.scsiStatus = 0;
        m_request.senseReturned = 0;
        std::memset(sense, 0, sizeof sense);
        sent = sendCommand(device);
        ++attempts;
        retry = callsForRetry(m_request.scsiStatus, sense, senseDelivered());
        if (retry && m_maxRetries != 0) {
            Common::DebugLogger::LogCommand("BMIC COMMAND RETRY");
            Common::Synchronization::Sleep(RetryDelayMilliseconds);
        }
    } while (retry && attempts <= m_maxRetries);

    PostProcessCommand();

    // The sense buffer ends with this call: leave no pointer to it behind.
    const std::size_t senseBytes = senseDelivered();
    m_request.sense = nullptr;
    m_request.senseLength = 0;

    if (m_request.lowLevelError != 0) {
        markNotDelivered(static_cast<int>(m_request.lowLevelError));
        return false;
    }
    // The path counts the bytes it moved in `received` (a path without a
    // count leaves the data length there: a full answer).
    const uint32_t asked = movesData(m_request.transfer) ? m_request.dataLength : 0;
    const ExchangeOutcome outcome =
        exchangeOutcome(sent, m_request.commandStatus, m_request.scsiStatus, asked,
                        movesData(m_request.transfer) ? m_request.received : 0);
    const bool takenInPart = sent && writesData(m_request.transfer) && outcome.moved < asked;
    if (m_request.commandStatus == 0 && m_request.scsiStatus == 0 && !takenInPart) {
        if (!sent) // nothing came back, not even an error: the command never left
            markNotDelivered(NotDeliveredStatus);
        return sent;
    }
    // A shortfall the path counted without a status reads as an under-run.
    m_commandStatus = m_request.commandStatus == 0 && m_request.scsiStatus == 0 ? DataUnderrunStatus
                                                                                : m_request.commandStatus;
    m_scsiStatus = m_request.scsiStatus;
    if (senseBytes > 1) {
        const StructureLayouts::Sense::NormalisedSense decoded = StructureLayouts::Sense::normalise(sense, senseBytes);
        m_senseKey = decoded.key;
        m_asc = decoded.asc;
        m_ascq = decoded.ascq;
    }
    // A short or long read that otherwise completed is a success (its caller
    // judges the bytes received); any error status fails it, and a write
    // piece the controller did not take whole failed.
    return exchangeSucceeded(m_request.transfer, outcome);
}
