// The spares of a simulated adapter: which drive slices serve each logical
// drive (by its unique identifier) or every logical drive (0x80000000),
// with the slice lookups the spare calls make on the way: slice from device
// handle, a slice's description, and a logical drive's unique identifier.
#pragma once

#include "simulator/aac/AacAdapter.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace Sim {

class AacSpareSlices {
public:
    // Answers requests 41 (assign), 42 (clear), 43 (list), 154 (slice of a
    // device handle), 63 (slice description) and 165 (unique identifier).
    static std::shared_ptr<AacSpareSlices> install(AacAdapter& adapter);
    // Answers the spare requests 41, 42 and 43 only, for an adapter whose
    // drive slices and partition table, installed before, answer the slice
    // and identifier lookups from their own models.
    static std::shared_ptr<AacSpareSlices> installLists(AacAdapter& adapter);

    std::map<uint32_t, std::vector<uint32_t>> spares; // container value -> slices, in order
    std::map<uint32_t, uint32_t> sliceOfHandle;       // device handle -> slice
    std::map<uint32_t, uint32_t> uidOfContainer;      // logical-drive number -> unique identifier
    std::set<uint32_t> refuseAssign;                  // assigning these slices is refused

private:
    AacContainerAnswer answer(const AacContainerRequest& request);
};

} // namespace Sim
