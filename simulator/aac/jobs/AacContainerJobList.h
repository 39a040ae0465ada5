// The job lists of a simulated adapter's logical drives, answered for any
// job kind: the lists of job request 101 carry the jobs of the asked
// logical drive, the device lists (102) none. Other job requests are
// refused with status 0.
#pragma once

#include "simulator/aac/AacAdapter.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Sim {

class AacContainerJobList {
public:
    explicit AacContainerJobList(AacAdapter& adapter);

    // A job of `kind` on logical drive `container`.
    void add(uint32_t container, uint32_t kind);

private:
    std::shared_ptr<std::map<uint32_t, std::vector<uint32_t>>> jobs_ =
        std::make_shared<std::map<uint32_t, std::vector<uint32_t>>>();
};

} // namespace Sim
