// The base of every SCSI command record: the request it hands to a SCSI
// transport, the cache flags and time-out, and the run that judges the
// outcome from the final status and decodes fixed-format sense.
#pragma once

#include "transport/commands/CommandRequests.h"
#include "transport/commands/CommandTransports.h"
#include "transport/commands/SCSIStatus.h"

#include <cstdint>

class ScsiCommand : public SCSIStatus {
public:
    static constexpr uint32_t SenseBufferLength = 32;

    ScsiCommand() = default;
    ~ScsiCommand() override = default;

    void NoCache(const bool& on) { m_noCache = on; }
    bool NoCache() const { return m_noCache; }
    void PassThrough(const bool& on) { m_passThrough = on; }
    bool PassThrough() const { return m_passThrough; }
    void SetTimeout(const unsigned& seconds) { m_timeout = seconds; }
    unsigned Timeout() const { return m_timeout; }

    Interface::SysMod::Command::SCSIRequest& Request() { return m_request; }
    const Interface::SysMod::Command::SCSIRequest& Request() const { return m_request; }

    // Runs the command once; true when it ended well as exchangeSucceeded
    // judges the exchange (a read's under-run or over-run hands its bytes
    // moved on, and the record fails when they are too few to decode; a
    // write needs every byte moved).
    bool operator()(SCSIDevice& device);

    // Sends the request as it stands: true only when it ended well, as the
    // run judges it (endedWell).
    virtual bool sendCommand(SCSIDevice& device);

    // Whether the last send of `request`, which offered `asked` bytes,
    // ended well: it reached the device (no low-level error) and
    // exchangeSucceeded accepts its statuses and the bytes it moved (the
    // request's data length after the send).
    static bool endedWell(const Interface::SysMod::Command::SCSIRequest& request, uint32_t asked);

protected:
    // Sends the request as it stands through the device, noting the bytes
    // it offers so the run can judge what moved; true when the device
    // took it (the statuses are judged by the run).
    bool sendRequest(SCSIDevice& device);
    // Puts the CDB, direction and data into the request and sends it; true
    // when the send ended well. The CDB must outlive the send.
    bool sendCdb(SCSIDevice& device, unsigned char* cdb, uint8_t cdbLength,
                 Interface::SysMod::Command::EnTransferType transfer, unsigned char* data, uint32_t length);
    // The bytes the last send moved (the transports report the transferred
    // count in the request's data length).
    uint32_t bytesMoved() const { return m_request.dataLength; }
    // A good status whose response is too short for the record's decoder:
    // the run fails whatever the status says.
    void markShortResponse() { m_shortResponse = true; }

private:
    // Decodes the sense bytes the transport returned into the status.
    void decodeSense(const unsigned char* sense, uint32_t length);

    Interface::SysMod::Command::SCSIRequest m_request;
    bool m_noCache = false;
    bool m_passThrough = false;
    bool m_shortResponse = false;
    uint32_t m_asked = 0;
    unsigned m_timeout = 0;
};
