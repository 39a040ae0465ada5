// The slice lookup of a simulated adapter (CT_GET_SLICE_FROM_DEVT) answered
// from a partition table's drives: the slice whose drive has the asked
// device handle, or none. Drives listed as unknown get none.
#pragma once

#include "simulator/aac/AacAdapter.h"
#include "simulator/aac/logical/AacPartitionTable.h"

#include <cstdint>
#include <memory>
#include <set>

namespace Sim {

class AacTableSliceLookup {
public:
    AacTableSliceLookup(AacAdapter& adapter, AacPartitionTable& table);

    // Device handles the lookup reports without a slice.
    std::set<uint32_t>& unknown() { return *unknown_; }

private:
    std::shared_ptr<std::set<uint32_t>> unknown_ = std::make_shared<std::set<uint32_t>>();
};

} // namespace Sim
