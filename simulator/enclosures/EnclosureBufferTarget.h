// A simulated enclosure processor behind SG_IO answering its vendor
// SEND (0Ah) and RECEIVE (08h) pair: page 90h reads its 256-byte memory
// four bytes at a time (the SEND names the offset, the RECEIVE returns
// the bytes), page 93h holds the chassis serial number. WRITE BUFFER data
// is kept, and TEST UNIT READY fails with NOT READY a chosen number of
// times before it succeeds. A WRITE BUFFER it takes and a chassis serial
// number it is sent are the changes it counts (a memory read's offset is
// none).
//
// As a firmware download target it keeps every WRITE BUFFER with its mode,
// buffer id, offset and parameter list length, answers the scripted
// answers queued for WRITE BUFFER first (a unit attention, a full task set,
// a refused image with its sense INFORMATION field), counts activations
// (mode 0Fh) and calls a hook on each, and reports its pieces to a gauge
// that several processors may share to count pieces in flight at once.
#pragma once

#include "simulator/scsi/ScsiTarget.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Sim {

// Pieces in flight across the processors that share it. A piece waits (in
// real time, at most `patience`) until `meetAt` pieces are in flight at
// once, so that a test sees the most the sender lets through, not what the
// scheduler happened to interleave.
class DownloadGauge {
public:
    explicit DownloadGauge(unsigned meetAt, std::chrono::milliseconds patience = std::chrono::milliseconds(300))
        : meetAt_(meetAt), patience_(patience)
    {
    }
    void enter();
    void leave();
    unsigned most() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    unsigned inFlight_ = 0;
    unsigned most_ = 0;
    unsigned meetAt_;
    std::chrono::milliseconds patience_;
};

class EnclosureBufferTarget : public ScsiTarget {
public:
    EnclosureBufferTarget();

    std::vector<uint8_t> memory;        // 256 bytes
    std::vector<uint8_t> chassisSerial; // 32 bytes
    std::vector<std::vector<uint8_t>> bufferWrites;
    unsigned notReadyFor = 0;           // TEST UNIT READYs left to fail
    unsigned readinessChecks = 0;       // TEST UNIT READYs answered

    struct Download {
        uint8_t mode = 0;
        uint8_t bufferId = 0;
        uint32_t offset = 0;
        uint32_t length = 0;            // the parameter list length of the CDB
        std::vector<uint8_t> data;
    };
    // Every WRITE BUFFER that reached the processor, scripted answers too.
    std::vector<Download> downloads;
    // Answers for the next WRITE BUFFERs, one each, before any is accepted.
    std::deque<ScsiAnswer> writeAnswers;
    // Mode 0Fh commands accepted, and what each does besides.
    unsigned activations = 0;
    std::function<void()> onActivate;
    std::shared_ptr<DownloadGauge> gauge;

    // The data of the accepted downloads of `mode` laid out by their offsets.
    std::vector<uint8_t> image(uint8_t mode) const;

    static ScsiAnswer unitAttention();
    static ScsiAnswer taskSetFull();
    // CHECK CONDITION, ILLEGAL REQUEST, ASC 2Ch, with `information` in the
    // fixed-format INFORMATION field (sense bytes 3 to 6), and the command
    // status FFh of a controller that carried the command.
    static ScsiAnswer imageRefused(uint32_t information);

protected:
    ScsiAnswer answer(const ScsiExchange& exchange) override;

private:
    ScsiAnswer writeBuffer(const ScsiExchange& exchange);

    uint8_t memoryOffset_ = 0;
};

} // namespace Sim
