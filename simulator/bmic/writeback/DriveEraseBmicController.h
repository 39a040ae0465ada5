// A simulated BMIC controller (see MonitoringBmicController) that erases
// drives when asked. Sense Drive Erase Progress (E5h) answers its erase
// state: a 512-byte fixed part, then one 16-bit report word per physical
// drive number when it has more than 128 physical units and one per
// logical drive number when it has more than 32 logical units, at the
// offsets in the buffer's first two 32-bit fields. Erase Drive (E4h) takes
// the request words of that buffer: a start (low bits 1) begins erasing the
// drive with the request's pattern bits, a stop (2) aborts a running erase
// and, for an erase that has ended (completed, failed or aborted), gives
// the drive back to service.
//
// Each erase-progress read finds a running erase moved on by the step set
// (percent, 0 by default: it stays where it is); at 100 it has completed.
// While the controller holds a drive's erase state, the drive's Identify
// Physical Device answer (15h) says so (bit 4 of the extra device flags).
#pragma once

#include "simulator/bmic/writeback/MonitoringBmicController.h"

#include <cstdint>
#include <map>
#include <mutex>

namespace Sim {

class DriveEraseBmicController : public MonitoringBmicController {
public:
    struct Erase {
        uint8_t state = 2;    // 1 queued, 2 erasing, 3 completed, 4 failed, 5 aborted
        uint8_t method = 0;   // bits 3-7 of the request word
        uint8_t progress = 0; // percent
    };

    DriveEraseBmicController();
    // The unit counts the buffer is laid out for (those Identify
    // Controller reports).
    void setUnits(uint16_t physicalUnits, uint16_t logicalUnits);
    void setEraseStep(unsigned percent);
    // The physical drives with an erase state, by number.
    std::map<uint16_t, Erase> physicalErases() const;
    void setPhysicalErase(uint16_t drive, Erase erase);

protected:
    ScsiAnswer answer(const ScsiExchange& exchange) override;

private:
    std::vector<uint8_t> eraseState();
    void takeRequests(const std::vector<uint8_t>& buffer);

    mutable std::mutex eraseMutex_;
    uint16_t physicalUnits_ = 128;
    uint16_t logicalUnits_ = 32;
    unsigned step_ = 0;
    std::map<uint16_t, Erase> physical_;
    std::map<uint16_t, Erase> logical_;
};

} // namespace Sim
