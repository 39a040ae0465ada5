// A simulated enclosure processor behind SG_IO answering its vendor
// SEND (0Ah) and RECEIVE (08h) pair: page 90h reads its 256-byte memory
// four bytes at a time (the SEND names the offset, the RECEIVE returns
// the bytes), page 93h holds the chassis serial number. WRITE BUFFER data
// is kept, and TEST UNIT READY fails with NOT READY a chosen number of
// times before it succeeds.
#pragma once

#include "tests/sim/ScsiTarget.h"

#include <cstdint>
#include <vector>

namespace Sim {

class EnclosureBufferTarget : public ScsiTarget {
public:
    EnclosureBufferTarget();

    std::vector<uint8_t> memory;        // 256 bytes
    std::vector<uint8_t> chassisSerial; // 32 bytes
    std::vector<std::vector<uint8_t>> bufferWrites;
    unsigned notReadyFor = 0;           // TEST UNIT READYs left to fail
    unsigned readinessChecks = 0;       // TEST UNIT READYs answered

protected:
    ScsiAnswer answer(const ScsiExchange& exchange) override;

private:
    uint8_t memoryOffset_ = 0;
};

} // namespace Sim
