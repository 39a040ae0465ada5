// Removing, renumbering and forcing online the logical drives of a
// simulated adapter, on the partition table's drives: the multiple delete
// (by unique identifier), the renumbering request and the force-online
// request.
#pragma once

#include "simulator/aac/AacAdapter.h"
#include "simulator/aac/logical/AacPartitionTable.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace Sim {

struct AacContainerRemovalModel {
    // Multiple delete: identifiers the controller keeps; an identifier no
    // drive carries is kept as well.
    std::set<uint32_t> undeletable;
    // Renumbering: the moves taken, and the move (counting from 1) that is
    // refused with `refuseMoveStatus` (0: none).
    std::vector<std::pair<uint32_t, uint32_t>> moves;
    unsigned refuseMoveAt = 0;
    uint32_t refuseMoveStatus = 63;
    unsigned movesAsked = 0;
    // Force online: the answer.
    uint32_t forceOnlineVmStatus = 0;
    std::optional<uint32_t> forceOnlineEcho;
    uint32_t forceOnlineStatus = 287;
};

class AacContainerRemoval {
public:
    // Answers on `adapter`, which keeps the handlers, over `table`'s drives.
    AacContainerRemoval(AacAdapter& adapter, AacPartitionTable& table);

    AacContainerRemovalModel& model() { return *model_; }
    AacContainerRemovalModel* operator->() { return model_.get(); }

private:
    std::shared_ptr<AacContainerRemovalModel> model_ = std::make_shared<AacContainerRemovalModel>();
};

} // namespace Sim
