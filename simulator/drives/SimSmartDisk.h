// A SATA drive behind a RAID controller's SCSI pass-through that answers
// ATA SMART READ DATA (ATA PASS-THROUGH (12), command 0xB0, features 0xD0)
// with its attribute page; every other command goes to the SimDisk it is.
// With no page the drive aborts the command (CHECK CONDITION with the ATA
// status return).
#pragma once

#include "simulator/drives/SimDisk.h"

#include <cstdint>
#include <vector>

namespace Sim {

class SimSmartDisk : public SimDisk {
public:
    // As the drive answers it, cut to the host's room (512 bytes for the
    // whole page; shorter or longer pages are sent as they are).
    std::vector<uint8_t> smartData;
    // SMART READ DATA commands received.
    unsigned smartReads = 0;

protected:
    ScsiAnswer answer(const ScsiExchange& exchange) override;
};

// A SMART READ DATA page of 512 bytes from its attribute entries.
struct SmartEntry {
    uint8_t id;
    uint8_t current;
    uint8_t worst;
    uint64_t raw; // 48 bits
};
std::vector<uint8_t> smartPage(const std::vector<SmartEntry>& entries);

} // namespace Sim
