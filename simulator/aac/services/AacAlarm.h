// The simulated adapter's audible alarm: the get-state, set-state and
// on/off container commands over one 8-byte alarm record (flags byte:
// bit 0 sound on, bit 1 enabled, bit 2 sounding; sounding time at byte 4).
#pragma once

#include "simulator/aac/AacAdapter.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace Sim {

class AacAlarm {
public:
    static constexpr uint32_t GetState = 190;
    static constexpr uint32_t SetState = 191;
    static constexpr uint32_t OnOff = 192;

    explicit AacAlarm(AacAdapter& adapter);

    // The record the get-state command answers.
    void setRecord(uint8_t flags, uint32_t soundingTime);
    // CT status of every later answer (1 accepts).
    void answerWith(uint32_t status);

    struct Sent {
        uint32_t subcommand = 0;
        uint8_t flags = 0;
        uint32_t soundingTime = 0;
    };
    // The set-state and on/off records received, in order.
    std::vector<Sent> sent() const;

private:
    AacContainerAnswer answer(const AacContainerRequest& request);

    mutable std::mutex mutex_;
    uint8_t flags_ = 0;
    uint32_t soundingTime_ = 0;
    uint32_t status_ = 1;
    std::vector<Sent> sent_;
};

} // namespace Sim
