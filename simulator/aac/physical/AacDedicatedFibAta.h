// A simulated ATA drive behind the adapter's ATA pass-through (request
// 908, carried by large transfer): it decodes the request's address,
// direction and command block, keeps written data, answers reads from its
// data and returns its task-file registers.
#pragma once

#include "simulator/aac/AacAdapter.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Sim {

class AacAtaDrive {
public:
    static constexpr uint32_t RequestCode = 908;

    explicit AacAtaDrive(AacAdapter& adapter);

    // What the last request carried.
    struct Request {
        uint32_t bus = 0, target = 0, lun = 0;
        uint32_t direction = 0;
        uint32_t dataLength = 0;
        uint32_t cdbLength = 0;
        std::array<unsigned char, 16> cdb{};
        std::vector<unsigned char> data; // bytes after the 52-byte header
    };
    std::vector<Request> requests;

    // Bytes a read returns (the transferred length is the smaller of this
    // size and the length asked for).
    std::vector<unsigned char> readData;
    // Status byte answered in the first word, and the ten register bytes
    // at +23 to +32.
    uint8_t statusByte = 0x50;
    std::array<unsigned char, 10> registers{};

private:
    std::vector<unsigned char> answer(const std::vector<unsigned char>& request);
};

} // namespace Sim
