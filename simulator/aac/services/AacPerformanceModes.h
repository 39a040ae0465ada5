// The simulated adapter's tunable performance modes: answers the get and
// set parameter requests (container-command FIBs whose first payload word
// is VM command 28 or 29) and records every set request's payload; an
// accepted set is kept in its mode (the flags and parameters its mask
// carries). It takes over every container-command FIB of the adapter.
#pragma once

#include "simulator/aac/AacAdapter.h"

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

namespace Sim {

struct AacPerformanceMode {
    bool tunable = true;
    uint8_t version = 1;
    uint32_t readStatus = 0; // answer word 0 of a read
    uint64_t mask = 0xFF;
    uint64_t values[8] = {};
};

class AacPerformanceModes {
public:
    static constexpr uint32_t GetParameters = 28;
    static constexpr uint32_t SetParameters = 29;

    explicit AacPerformanceModes(AacAdapter& adapter);

    // A mode's parameter record: its flag values, twelve byte-wide
    // parameters and a thirteenth of 32 bits, each carried by the mask.
    static AacPerformanceMode record(uint32_t flagValues, const std::array<uint8_t, 12>& bytes, uint32_t thirteenth);

    void define(uint8_t mode, const AacPerformanceMode& parameters);
    // Answer word 0 of every later set request (0 accepts).
    void answerSetWith(uint32_t status);
    // The payloads of the set requests received (the whole FIB payload).
    std::vector<std::vector<unsigned char>> sets() const;
    unsigned reads() const;

private:
    // The record's flags (values word 0, high half), its byte-wide
    // parameters (words 1 and 2, from the low byte) and the 32-bit one
    // after them (word 2, high half).
    static constexpr unsigned FlagCount = 8;
    static constexpr unsigned ByteParameterCount = 12;

    void answer(Aac::Fib& fib);
    void keep(const Aac::Bytes& payload);

    mutable std::mutex mutex_;
    std::map<uint8_t, AacPerformanceMode> modes_;
    uint32_t setStatus_ = 0;
    std::vector<std::vector<unsigned char>> sets_;
    unsigned reads_ = 0;
};

} // namespace Sim
