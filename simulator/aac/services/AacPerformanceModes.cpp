/*
 * Takes container-command FIBs and answers them in place, in their own payload, from a map of
 * modes guarded by one mutex. A read writes the mode's record out, and an accepted set merges the
 * masked values back into the same record, so later reads show them. Both use one layout: mode in
 * byte 5, mask at byte 8, eight 64-bit values from byte 28.
 */
#include "simulator/aac/services/AacPerformanceModes.h"

#include "simulator/kernel/SimBytes.h"

namespace Sim {

namespace {

constexpr uint32_t UnknownMode = 10004;
constexpr uint32_t UnknownCommand = 22;

} // namespace

AacPerformanceModes::AacPerformanceModes(AacAdapter& adapter)
{
    adapter.setFibHandler(Aac::ContainerCommand, [this](Aac::Fib& fib) { answer(fib); });
}

AacPerformanceMode AacPerformanceModes::record(uint32_t flagValues, const std::array<uint8_t, 12>& bytes,
                                              uint32_t thirteenth)
{
    AacPerformanceMode mode;
    // Bits 0 to 7 carry the eight flags, bits 32 to 43 the twelve byte parameters and bit 44 the
    // thirteenth.
    mode.mask = 0x00001FFF000000FFull;
    mode.values[0] = uint64_t(flagValues) << 32;
    // The first eight bytes fill word 1; the last four take the low half of word 2, which leaves
    // its high half for the thirteenth.
    mode.values[1] |= le64At(bytes.data(), 0);
    mode.values[2] |= le32At(bytes.data(), 8);
    mode.values[2] |= uint64_t(thirteenth) << 32;
    return mode;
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

// An accepted set: each flag and parameter its mask carries takes the value
// sent, in the mode it names (a mode not defined before is not kept).
void AacPerformanceModes::keep(const Aac::Bytes& p)
{
    // Runs under the lock taken in answer().
    const auto found = modes_.find(p.u8(5));
    if (found == modes_.end())
        return;
    AacPerformanceMode& m = found->second;
    const uint64_t mask = p.u64(8);
    uint64_t values[8];
    for (int i = 0; i < 8; ++i)
        values[i] = p.u64(28 + 8 * i);
    for (unsigned flag = 0; flag < FlagCount; ++flag) {
        // Flag n has its mask bit at n but its value at bit 32 + n of word 0.
        const uint64_t bit = uint64_t(1) << (32 + flag);
        if ((mask >> flag) & 1u)
            m.values[0] = (m.values[0] & ~bit) | (values[0] & bit);
    }
    for (unsigned parameter = 0; parameter < ByteParameterCount; ++parameter) {
        if (((mask >> (32 + parameter)) & 1u) == 0)
            continue;
        // Parameter 9 gives word 2 and shift 8, so it occupies bits 8 to 15 of values[2].
        const unsigned word = 1 + parameter / 8, shift = 8 * (parameter % 8);
        const uint64_t bits = uint64_t(0xFF) << shift;
        m.values[word] = (m.values[word] & ~bits) | (values[word] & bits);
    }
    if ((mask >> (32 + ByteParameterCount)) & 1u) {
        const uint64_t bits = uint64_t(0xFFFFFFFF) << 32;
        m.values[2] = (m.values[2] & ~bits) | (values[2] & bits);
    }
    // Bits are only added, so a parameter once carried stays in the mode's mask.
    m.mask |= mask;
}

void AacPerformanceModes::answer(Aac::Fib& fib)
{
    std::lock_guard<std::mutex> lock(mutex_);
    const Aac::Bytes p = fib.payload();
    const uint32_t command = p.u32(0);
    if (command == SetParameters) {
        // Copied before the status overwrites word 0, so the kept payload still starts with the
        // command.
        sets_.emplace_back(p.data(), p.data() + p.size());
        if (setStatus_ == 0)
            keep(p);
        p.u32(0, setStatus_);
        return;
    }
    if (command != GetParameters) {
        p.u32(0, UnknownCommand);
        return;
    }
    ++reads_;
    // Taken out before the clear wipes it, because the answer repeats the mode. The read is
    // counted even if the mode turns out to be unknown.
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
