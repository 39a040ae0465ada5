// A simulated BMIC controller whose configuration writes take effect: once
// a write is accepted, the read that reports the same data answers what was
// written. Set Controller Parameters (63h) becomes the answer of Sense
// Controller Parameters (64h), Set Logical Drive Configuration (51h) that
// of Sense Logical Drive Configuration (50h) for the same logical drive, and
// Set MNP Delay (62h) the delay word of Sense MNP Status (72h), and Set
// Surface Analysis Delay (60h) the delay word and (when not zero) the
// current parallel scan count of Sense Surface Status (70h), and Set
// Controller Cache Configuration Status (C0h, drive index 0) the answer of
// Sense Controller Cache Configuration Status (C1h). A refused
// write (an injected fault) changes nothing. Until a test sets its own, the
// cache configuration status is a plain 512-byte one: every drive's cache
// on, no extended map.
#pragma once

#include "tests/sim/BmicController.h"

#include <cstdint>
#include <vector>

namespace Sim {

class WriteBackBmicController : public BmicController {
public:
    WriteBackBmicController();
    // The plain cache configuration status: zeros but its total length.
    static std::vector<uint8_t> plainCacheStatus();

    // The Sense MNP Status answer the delay is written into (512 zero bytes
    // unless set).
    void setMnpStatus(std::vector<uint8_t> bytes);
    // The Sense Surface Status answer the surface-delay settings are
    // written into (8192 zero bytes unless set).
    void setSurfaceStatus(std::vector<uint8_t> bytes);

protected:
    ScsiAnswer answer(const ScsiExchange& exchange) override;

private:
    std::vector<uint8_t> mnpStatus_ = std::vector<uint8_t>(512, 0);
    std::vector<uint8_t> surfaceStatus_ = std::vector<uint8_t>(8192, 0);
};

} // namespace Sim
