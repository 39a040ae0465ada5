// A tape drive's rewinding node as a simulated device: every descriptor
// opened to it counts, and each close rewinds the tape. A writer that
// refuses the node without opening it leaves both counts at 0.
//
//     auto tape = std::make_shared<TestSupport::RewindingTape>();
//     sim->addNode("/dev/st0", tape);
//     EXPECT_EQ(tape->opens(), 0);
#pragma once

#include "simulator/kernel/SimDevice.h"

#include <atomic>

namespace TestSupport {

class RewindingTape : public Sim::Device {
public:
    void opened(int) override { ++opens_; }
    void closed() override { ++rewinds_; }

    int opens() const { return opens_; }
    int rewinds() const { return rewinds_; }

private:
    std::atomic<int> opens_{0};
    std::atomic<int> rewinds_{0};
};

} // namespace TestSupport
