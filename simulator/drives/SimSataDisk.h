// A SATA drive behind a RAID controller as its SCSI pass-through sees it:
// a SimDisk that also answers ATA PASS-THROUGH (12) with the IDENTIFY DEVICE
// data of its ATA side and MODE SENSE (6) of the caching page (page 8) from
// its own page bytes. Every command it was sent is recorded.
#pragma once

#include "simulator/drives/SimDisk.h"

#include <cstdint>
#include <vector>

namespace Sim {

class SimSataDisk : public SimDisk {
public:
    // The caching page as MODE SENSE (6) returns it after its 4-byte header
    // (page code 8 first); byte 2 holds WCE in bit 2.
    std::vector<uint8_t> cachingPage = std::vector<uint8_t>{0x08, 0x12, 0x04, 0, 0, 0, 0, 0, 0, 0,
                                                            0,    0,    0,    0, 0, 0, 0, 0, 0, 0};
    std::vector<std::vector<uint8_t>> cdbs;

protected:
    ScsiAnswer answer(const ScsiExchange& exchange) override;
};

} // namespace Sim
