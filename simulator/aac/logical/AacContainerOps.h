// The requests that destroy and clear logical drives of a simulated
// adapter, over the partition table's drives: destroy (by number or by
// unique identifier; its partitions become free space, the legs of a
// two-level drive go with it, and it leaves the logical-device lists and
// the adapter's containers), the zeroing of one
// partition-table entry and the zero-space request, each recorded; and the
// write of a drive's metadata sector into the table's sectors.
#pragma once

#include "simulator/aac/AacAdapter.h"
#include "simulator/aac/logical/AacPartitionTable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Sim {

struct AacContainerOpsModel {
    struct Destroy {
        uint32_t identifier;
        uint32_t force;
        bool byUid;
    };
    std::vector<Destroy> destroyed;
    // A CT status for every destroy request instead of doing it (0: none).
    uint32_t refuseDestroy = 0;
    // Zero-space requests: {drive, blocks}, and the answers given to those
    // of a drive that is there (one that is not: no such drive).
    std::vector<std::pair<uint32_t, uint32_t>> cleared;
    uint32_t clearStartStatus = 153;
    uint32_t clearWholeStatus = 159;
    // Called with the number of each logical drive cleared whole.
    std::function<void(uint32_t)> onClearedWhole;
    // Called with the number and unique identifier of each logical drive
    // destroyed, the legs of a two-level drive included.
    std::function<void(uint32_t, uint32_t)> onDestroyed;
    // Partition-table entries zeroed (each becomes free space).
    std::vector<uint32_t> zeroedEntries;
};

class AacContainerOps {
public:
    AacContainerOps(AacAdapter& adapter, AacPartitionTable& table);

    AacContainerOpsModel& model() { return *model_; }
    AacContainerOpsModel* operator->() { return model_.get(); }

private:
    std::shared_ptr<AacContainerOpsModel> model_ = std::make_shared<AacContainerOpsModel>();
};

} // namespace Sim
