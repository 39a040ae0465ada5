// The simulated adapter's SMART history (container subcommand 263 on the
// history-buffer exchange): the buffer status, the firmware modules with
// their 12-byte descriptors and dictionaries, and the stored history data.
// It answers every container command FIB itself, so it stands alone in a
// test.
//
// Parameter 0 names the request (0 status, 1 read by the type word in
// parameter 1, 2 history data) and returns the status.
#pragma once

#include "simulator/aac/AacAdapter.h"
#include "simulator/aac/AacCtStatus.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Sim {

class AacSmartHistory {
public:
    static constexpr uint32_t Subcommand = 263;

    explicit AacSmartHistory(AacAdapter& adapter);

    struct Module {
        uint32_t id = 0;
        std::vector<unsigned char> dictionary; // 80 bytes per entry
    };
    std::vector<Module> modules;
    std::vector<unsigned char> data; // the stored history data
    // A module with these message templates.
    void addModule(uint32_t id, const std::vector<std::string>& templates);
    // A 64-byte record of message `message` of `module` with its first
    // parameter, at tick 0.
    void addRecord(uint8_t module, uint8_t message, uint32_t firstParameter);
    uint32_t kind = 1, word = 0, bufferSize = 0, clockRate = 0;
    // The status of every answer of its kind.
    uint32_t statusAnswer = AacCtStatus::Ok;
    uint32_t typedAnswer = AacCtStatus::Ok;
    uint32_t dataAnswer = 150;
    // Largest number of bytes one chunk delivers.
    uint32_t chunkLimit = 432;

    // Each request's six parameter words, in order.
    std::vector<std::vector<uint32_t>> requests;

private:
    // False for a FIB that is not a history request.
    bool answer(Aac::Fib& fib);
    void answerTyped(const Aac::Bytes& payload);
    void deliver(const Aac::Bytes& payload, const std::vector<unsigned char>& source, uint32_t offset, uint32_t length,
                 size_t lengthWord);
    std::vector<unsigned char> descriptors() const;
};

} // namespace Sim
