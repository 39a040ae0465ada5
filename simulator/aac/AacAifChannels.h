// The aacraid driver's event channels of one simulated adapter: each open
// channel has its own queue of adapter-initiated FIBs (AIFs). Answers
// FSACTL_OPEN_GET_ADAPTER_FIB, FSACTL_GET_NEXT_ADAPTER_FIB and
// FSACTL_CLOSE_GET_ADAPTER_FIB through the adapter's ioctl handlers.
//
// A get on an empty queue waits a little real time (a couple of
// milliseconds, less when an AIF arrives or the channel closes) before it
// answers EAGAIN, so that a reader polling in virtual time does not spin.
#pragma once

#include "simulator/aac/AacAdapter.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace Sim {

class AacAifChannels {
public:
    static constexpr unsigned long OpenChannel = 0x420D0;
    static constexpr unsigned long GetNext = 0x420D4;
    static constexpr unsigned long CloseChannel = 0x420D8;
    static constexpr size_t FibSize = Aac::FibSize;

    // Installs the three handlers on `adapter`.
    explicit AacAifChannels(AacAdapter& adapter);

    // An AIF of `command` whose contents (`record`) begin at FIB offset 40;
    // its header Size is 40 plus the record's length.
    static std::vector<unsigned char> aif(uint32_t command, const std::vector<unsigned char>& record);
    // Queues `fib` (512 bytes at most) on every open channel.
    void queue(const std::vector<unsigned char>& fib);

    // The identifiers of the open channels, in opening order.
    std::vector<uint32_t> openChannels() const;
    // Channels opened so far, and AIFs still queued on channel `id`.
    uint32_t openedCount() const;
    size_t pending(uint32_t id) const;
    // Forgets channel `id` as the driver does when it drops a reader: gets
    // on it fail with EINVAL, and so does its close.
    void drop(uint32_t id);
    // Refuses the next `count` channel opens with `error`.
    void refuseOpens(int error, int count);

    // Waits, in real time up to `limit`, until every queue is empty.
    bool waitUntilTaken(std::chrono::milliseconds limit = std::chrono::seconds(10)) const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace Sim
