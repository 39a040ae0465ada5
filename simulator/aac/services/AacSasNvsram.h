// The SAS NVSRAM access of a simulated firmware-API adapter (VM command
// 23): clearing the NVSRAM (subcommand 10) empties the settings it holds,
// which the test reads as `settings`; every request is kept.
#pragma once

#include "simulator/aac/AacAdapter.h"

#include <cstdint>
#include <vector>

namespace Sim {

class AacSasNvsram {
public:
    static constexpr uint32_t VmSasNvsramAccess = 23;
    static constexpr uint32_t Clear = 10;

    explicit AacSasNvsram(AacAdapter& adapter);

    // The bytes the NVSRAM holds; a clear sets them all to zero.
    std::vector<unsigned char> settings = std::vector<unsigned char>(64, 0xA5);
    // The VM status of every answer (0 accepts; anything else refuses and
    // leaves the NVSRAM as it is).
    uint32_t vmStatus = 0;
    std::vector<AacContainerRequest> requests;
};

} // namespace Sim
