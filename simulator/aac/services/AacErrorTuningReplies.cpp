#include "simulator/aac/services/AacErrorTuningReplies.h"

namespace Sim {

namespace {
constexpr uint32_t GetList = 31;
constexpr uint32_t Set = 32;
} // namespace

AacErrorTuningReplies::AacErrorTuningReplies(AacAdapter& adapter)
    : inner_(adapter.fibHandler(Aac::ContainerCommand))
{
    adapter.setFibHandler(Aac::ContainerCommand, [this](Aac::Fib& fib) {
        const Aac::Bytes payload = fib.payload();
        const uint32_t command = payload.u32(0);
        const uint8_t profile = payload.u8(28);
        if (command == Set)
            sentMasks.push_back(payload.u64(32));
        if (inner_)
            inner_(fib);
        if (payload.u32(4) != 0) {
            payload.u32(8, detail1);
            payload.u32(12, detail2);
            payload.u32(16, static_cast<uint32_t>(detail3));
            return;
        }
        const auto mask = masks.find(profile);
        if (command == GetList && mask != masks.end()) {
            payload.u32(32, static_cast<uint32_t>(mask->second));
            payload.u32(36, static_cast<uint32_t>(mask->second >> 32));
        }
    });
}

} // namespace Sim
