// A simulated controller that keeps the deferred drive-firmware packages it
// is sent. Write Deferred Update (36h) carries one segment for the drive in
// CDB bytes 2 (low) and 9 (high), the segment count in byte 3 and its
// number from 1 in byte 4; segment 1 starts a new package. Set Deferred
// Update Status (37h) with the value 2 queues the package for the next
// reboot, and from then on Sense Deferred Update Status (27h) for the drive
// answers its status and request blocks (package bytes 48 to 203).
#pragma once

#include "simulator/bmic/BmicController.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Sim {

class DeferredUpdateStore {
public:
    // Installs the store's write and read hooks on `controller`.
    static std::shared_ptr<DeferredUpdateStore> keepOn(BmicController& controller);

    // The segments the drive was last sent, joined.
    std::vector<uint8_t> package(uint16_t drive) const;
    // Whether the drive's package is queued.
    bool queued(uint16_t drive) const;

private:
    struct Held {
        std::vector<uint8_t> package;
        bool queued = false;
    };
    std::map<uint16_t, Held> held_;
};

} // namespace Sim
