// Drives of a simulated adapter that answer MODE SENSE(6) for their Phy
// Control and Discover mode page (19h, subpage 1) through the raw SRB
// ioctl: a 4-byte header, an 8-byte block descriptor, the page head with
// the PHY count at byte 19 and 48-byte PHY descriptors from byte 20. Every
// CDB is kept as it arrived.
#pragma once

#include "simulator/aac/AacAdapter.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <vector>

namespace Sim {

struct AacSasPhyDrive {
    std::vector<std::array<unsigned char, 48>> phys;
    uint8_t pageCode = 0x19;  // page byte 0 as sent (its top bits are flags)
    uint8_t subpage = 1;
    uint32_t requestStatus = 1; // the SRB status of the reply (1: good, 18: underrun)
};

class AacSasPhyModePage {
public:
    // Installs the answer on `adapter`, which keeps it.
    explicit AacSasPhyModePage(AacAdapter& adapter);

    void set(uint32_t bus, uint32_t target, uint32_t lun, const AacSasPhyDrive& drive);
    std::vector<std::vector<unsigned char>> cdbs() const;

private:
    struct State {
        mutable std::mutex mutex;
        std::map<std::tuple<uint32_t, uint32_t, uint32_t>, AacSasPhyDrive> drives;
        std::vector<std::vector<unsigned char>> cdbs;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace Sim
