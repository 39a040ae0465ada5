/*
 * Plays the adapter's side of the performance mode commands: a read is answered from the modes a
 * test defined, a set is recorded and answered with a chosen status. A recorded set does not
 * change the defined modes, so later reads still show those. One mutex guards all the state.
 */
#include "tests/sim/AacPerformanceModes.h"

namespace Sim {

namespace {

constexpr uint32_t UnknownMode = 10004;
constexpr uint32_t UnknownCommand = 22;

} // namespace

AacPerformanceModes::AacPerformanceModes(AacAdapter& adapter)
{
    // The handler keeps a bare this, so the object must outlive its use by the adapter.
    adapter.setFibHandler(Aac::ContainerCommand, [this](Aac::Fib& fib) { answer(fib); });
}

void AacPerformanceModes::define(uint8_t mode, const AacPerformanceMode& parameters)
{
    std::lock_guard<std::mutex> lock(mutex_);
    modes_[mode] = parameters;
}

void AacPerformanceModes::answerSetWith(uint32_t status)
{
    std::lock_guard<std::mutex> lock(mutex_);
    setStatus_ = status;
}

std::vector<std::vector<unsigned char>> AacPerformanceModes::sets() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return sets_;
}

unsigned AacPerformanceModes::reads() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return reads_;
}

void AacPerformanceModes::answer(Aac::Fib& fib)
{
    std::lock_guard<std::mutex> lock(mutex_);
    const Aac::Bytes p = fib.payload();
    const uint32_t command = p.u32(0);
    if (command == SetParameters) {
        // Copied first, because the status overwrites the command word in the same payload.
        sets_.emplace_back(p.data(), p.data() + p.size());
        p.u32(0, setStatus_);
        return;
    }
    if (command != GetParameters) {
        p.u32(0, UnknownCommand);
        return;
    }
    ++reads_;
    // Read before the clear, which wipes this byte.
    const uint8_t mode = p.u8(5);
    p.clear(0, 96);
    const auto found = modes_.find(mode);
    if (found == modes_.end()) {
        p.u32(0, UnknownMode);
        return;
    }
    const AacPerformanceMode& m = found->second;
    p.u32(0, m.readStatus);
    p.u8(4, m.version);
    p.u8(5, mode);
    p.u16(6, m.tunable ? 1 : 0);
    p.u64(8, m.mask);
    for (int i = 0; i < 8; ++i)
        p.u64(28 + 8 * i, m.values[i]);
}

} // namespace Sim
