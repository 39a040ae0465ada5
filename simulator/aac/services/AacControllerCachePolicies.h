// The controller-wide cache policies of a simulated adapter: the write
// cache of all its SAS drives and of all its SATA drives (set and read by
// the controller device-cache policy requests), and the preserved state of its controller cache, in which
// the firmware holds the cache of logical drives that lost their drives.
#pragma once

#include "simulator/aac/AacAdapter.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Sim {

class AacControllerCachePolicies {
public:
    static constexpr uint32_t SetDeviceCachePolicy = 238;
    static constexpr uint32_t GetDeviceCachePolicy = 239;

    // Installs the policy request on `adapter` and reports that the
    // adapter has drive caches and the controller-wide policy.
    explicit AacControllerCachePolicies(AacAdapter& adapter);

    // The controller-wide write-back flags of the SAS and SATA drives.
    void setWriteBack(bool sas, bool sata);
    // The controller cache preservation on and its cache in the preserved
    // state, with the policy enabled or not.
    void enterPreservedState(bool preservationEnabled);
    // The flags words of the policy requests received (bit 0 SAS, bit 1
    // SATA write back).
    const std::vector<uint32_t>& policiesSent() const { return state_->sent; }

private:
    struct State {
        AacAdapter* adapter = nullptr;
        uint32_t policy = 0;
        std::vector<uint32_t> sent;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace Sim
