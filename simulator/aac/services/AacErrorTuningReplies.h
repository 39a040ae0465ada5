// What the simulated adapter's error-tuning service adds to its answers:
// the presence mask of each profile's parameter list (answer words 32 and
// 36 of a get-list request), the masks of the lists it was sent, and the
// three detail words (answer words 8, 12 and 16) of a refused request.
// It stands in front of the service installed just before it.
//
// Use, with the router of the adapter's container commands:
//     Sim::AacContainerRouter router(*adapter);
//     Sim::AacErrorTuning tuning(*adapter);
//     Sim::AacErrorTuningReplies replies(*adapter);
//     router.adopt({31, 32, 33});
#pragma once

#include "simulator/aac/AacAdapter.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Sim {

class AacErrorTuningReplies {
public:
    explicit AacErrorTuningReplies(AacAdapter& adapter);

    // The presence mask answered with a profile's list.
    std::map<uint8_t, uint64_t> masks;
    // The detail words of every refused answer.
    uint32_t detail1 = 0;
    uint32_t detail2 = 0;
    int32_t detail3 = 0;
    // The presence masks of the set requests received, in order.
    std::vector<uint64_t> sentMasks;

private:
    AacAdapter::FibHandler inner_;
};

} // namespace Sim
