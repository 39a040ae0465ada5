// The simulated adapter's error-tuning profiles (VM commands 31 get a
// parameter list, 32 set, 33 get the active profile, on 296-byte records).
// It answers every container command FIB itself, so it stands alone in a
// test.
#pragma once

#include "simulator/aac/AacAdapter.h"

#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace Sim {

class AacErrorTuning {
public:
    explicit AacErrorTuning(AacAdapter& adapter);

    // Parameter lists by profile number (1, 2, 3, 15).
    std::map<uint8_t, std::array<unsigned char, 256>> lists;
    uint8_t activeProfile = 1;
    // Firmware status of every answer (0 accepts).
    uint32_t firmwareStatus = 0;

    struct Sent {
        uint32_t vmCommand = 0;
        uint8_t profile = 0;
        std::array<unsigned char, 256> list{};
    };
    std::vector<Sent> sent;

private:
    void answer(Aac::Fib& fib);
};

} // namespace Sim
