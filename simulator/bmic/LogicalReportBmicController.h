// A simulated array controller that also answers the logical-unit report
// (CDB C2h) with the 24-byte entries a test sets: the unit's 8-byte
// address, byte 4 set to 1 for a volume of an external controller, and
// its 16-byte unique identifier at bytes 8 to 23. Without entries it
// answers as a plain BmicController does.
#pragma once

#include "simulator/bmic/BmicController.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Sim {

class LogicalReportBmicController : public BmicController {
public:
    using LogicalEntry = std::array<uint8_t, 24>;

    void setLogicalDeviceReport(std::vector<LogicalEntry> entries);
    // The entry of a volume of an external controller: unit number in
    // address bytes 0 and 1, the remote box in byte 2 (the bus byte).
    static LogicalEntry externalVolumeEntry(uint16_t number, uint8_t box, const std::array<uint8_t, 16>& identifier);

protected:
    ScsiAnswer answer(const ScsiExchange& exchange) override;

private:
    std::mutex reportMutex_;
    bool hasLogicalReport_ = false;
    std::vector<LogicalEntry> logicalReport_;
};

} // namespace Sim
