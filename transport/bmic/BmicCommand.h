// The base of every BMIC command record: the request that goes to the
// operating-system layer, the cache flags, and the run with its retry and
// result rules. The outcome is left in the SCSIStatus fields.
#pragma once

#include "transport/bmic/BMICDevice.h"
#include "transport/commands/CommandRequests.h"
#include "transport/commands/SCSIStatus.h"

#include <cstddef>

class BmicCommand : public SCSIStatus {
public:
    static constexpr unsigned char DefaultMaxRetries = 60;
    static constexpr unsigned int RetryDelayMilliseconds = 2000;
    static constexpr std::size_t SenseBufferLength = 32;

    BmicCommand() = default;
    ~BmicCommand() override = default;

    void NoCache(const bool& noCache) { m_noCache = noCache; }
    bool NoCache() const { return m_noCache; }
    void PassThrough(const bool& passThrough) { m_passThrough = passThrough; }
    bool PassThrough() const { return m_passThrough; }
    void SetTimeout(const unsigned int& seconds) { m_timeout = seconds; }
    void SetNumMaxRetries(const unsigned char& retries) { m_maxRetries = retries; }
    unsigned char NumMaxRetries() const { return m_maxRetries; }
    Interface::SysMod::Command::BMICRequest& Request() { return m_request; }
    const Interface::SysMod::Command::BMICRequest& Request() const { return m_request; }

    // Runs the command, retrying unit attention and "logical unit not
    // ready" answers every 2 seconds up to the maximum number of retries.
    bool operator()(BMICDevice& device);

    // Whether an answer calls for another attempt: CHECK CONDITION with
    // UNIT ATTENTION, or NOT READY / ILLEGAL REQUEST with ASC 04h.
    static bool callsForRetry(unsigned char scsiStatus, const unsigned char* sense, std::size_t senseLength);

protected:
    virtual void PreProcessCommand() {}
    virtual bool sendCommand(BMICDevice& device) { return device.sendBMICCommand(*this); }
    virtual void PostProcessCommand() {}

    // The sense bytes the last send delivered, within the room given.
    std::size_t senseDelivered() const;

    Interface::SysMod::Command::BMICRequest m_request;
    bool m_noCache = false;
    bool m_passThrough = false;
    unsigned int m_timeout = 0;
    unsigned char m_maxRetries = DefaultMaxRetries;
};
