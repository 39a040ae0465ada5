#include "simulator/aac/services/AacAdapterSettingsTuning.h"

namespace Sim {

AacErrorTuning::AacErrorTuning(AacAdapter& adapter)
{
    adapter.setFibHandler(Aac::ContainerCommand, [this](Aac::Fib& fib) { answer(fib); });
}

void AacErrorTuning::answer(Aac::Fib& fib)
{
    const Aac::Bytes payload = fib.payload();
    Sent seen;
    seen.vmCommand = payload.u32(0);
    seen.profile = payload.u8(28);
    for (size_t i = 0; i < 256; ++i)
        seen.list[i] = payload.u8(40 + i);
    sent.push_back(seen);
    payload.u32(4, firmwareStatus);
    if (firmwareStatus != 0)
        return;
    switch (seen.vmCommand) {
    case 31: {
        const auto list = lists.find(seen.profile);
        if (list == lists.end()) {
            payload.u32(4, 22);
            return;
        }
        payload.copy(40, list->second.data(), 256);
        return;
    }
    case 32:
        if (seen.profile == 15)
            lists[15] = seen.list;
        activeProfile = seen.profile;
        return;
    case 33:
        payload.u8(28, activeProfile);
        return;
    default:
        payload.u32(4, 22);
    }
}

} // namespace Sim
