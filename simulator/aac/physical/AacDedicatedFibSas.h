// The simulated adapter's SAS expanders behind FIB 910: the expander
// count, each expander's SAS address, and SMP frames carried in chunks of
// 452 bytes (request chunks asked for with state 0x20000, response chunks
// announced with 0x100000).
#pragma once

#include "simulator/aac/AacAdapter.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Sim {

class AacSasExpanders {
public:
    static constexpr uint16_t Command = 910;
    static constexpr uint32_t Chunk = 452;

    explicit AacSasExpanders(AacAdapter& adapter);

    // Expanders by number: their SAS address bytes.
    std::vector<std::vector<unsigned char>> addresses;
    // A non-zero state answers every request with it.
    uint32_t failState = 0;
    // Answers an SMP frame (expander, request bytes) with its response.
    std::function<std::vector<unsigned char>(uint32_t, const std::vector<unsigned char>&)> smp;
    // Request chunks after which the adapter stops asking (0: never stops early).
    uint32_t stopAskingAfter = 0;
    // Response chunks the adapter sends at most (0: all of them).
    uint32_t responseChunks = 0;

    // The SMP frames received whole, with their expander numbers.
    struct Frame {
        uint32_t expander = 0;
        std::vector<unsigned char> bytes;
        uint32_t responseSize = 0; // the response length the request offered
    };
    std::vector<Frame> frames;

private:
    void answer(Aac::Fib& fib);
    void answerSmp(const Aac::Bytes& payload);

    std::vector<unsigned char> pending_;   // request bytes gathered so far
    std::vector<unsigned char> response_;  // the response being delivered
    uint32_t requestChunks_ = 0;
    uint32_t sentResponse_ = 0;
    uint32_t responseChunksSent_ = 0;
};

} // namespace Sim
