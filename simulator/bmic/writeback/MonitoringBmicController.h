// A simulated BMIC controller (see DriveChangesBmicController) with power
// modes and performance monitoring.
//
// Power modes: its Identify Controller answer (11h) offers the modes in
// feature byte 10 (performant bit 0, low bit 1, low automated bit 2; all
// three unless told otherwise); Get Power Mode (26h EEh) answers the mode it
// runs in and the one configured, low automated (2) at first, and Set Power
// Mode (27h EEh) of an offered mode (1 low, 2 low automated, 4 performant)
// makes it both. Another mode is refused as an invalid field.
//
// Performance monitoring: Start (A7h) switches it on and shows it running in
// the task flags of Identify Controller (word at 102, bit 10); a start while
// it runs is refused as an illegal request with additional sense 20h. Stop
// (A9h) switches it off. While it runs, Sample (A8h) answers a sample of
// structure version 110: the controller's fixed part (its total length and
// the offsets of its unit records in it), one 320-byte record for each of
// its logical units and one 52-byte record for each of its physical units
// (their numbers as its identify answer gives them). Between two samples
// each logical drive the controller knows (from its configuration answers)
// serves one interval of a steady workload, and each of its data drives its
// share: reads spread over the drives, each write reaching every drive
// except on RAID 0, where writes are spread too. The counts are cumulative;
// a sample asking for the reset answers them and then starts again from 0.
// A sample while monitoring is off is refused as a command sequence error.
#pragma once

#include "simulator/bmic/writeback/DriveChangesBmicController.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

namespace Sim {

class MonitoringBmicController : public DriveChangesBmicController {
public:
    MonitoringBmicController();

    // The modes offered, as the bits of feature byte 10.
    void offerPowerModes(uint8_t bits);
    uint32_t powerMode() const;
    bool monitoring() const;

    // One interval's workload of a logical drive.
    static constexpr uint32_t ReadsPerInterval = 96;
    static constexpr uint32_t WritesPerInterval = 32;
    static constexpr uint32_t SectorsPerRequest = 8;

protected:
    ScsiAnswer answer(const ScsiExchange& exchange) override;

private:
    struct VolumeCounts {
        uint32_t reads = 0;
        uint32_t writes = 0;
    };
    struct DriveCounts {
        uint32_t reads = 0;
        uint32_t writes = 0;
    };
    std::vector<uint8_t> powerModeAnswer() const;
    std::vector<uint8_t> sample() const;
    void serveOneInterval();

    mutable std::mutex mutex_;
    uint8_t powerModes_ = 0x07;
    uint32_t powerMode_ = 2;
    bool monitoring_ = false;
    uint16_t maxLogicalUnits_ = 32;
    uint16_t maxPhysicalUnits_ = 128;
    std::map<uint16_t, VolumeCounts> volumes_;
    std::map<uint16_t, DriveCounts> drives_;
};

} // namespace Sim
