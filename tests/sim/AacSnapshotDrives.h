// Logical drives of a simulated adapter as the snapshot calls see them:
// each drive's description record (type code and size) and the snapshot
// statistics the adapter keeps for it.
#pragma once

#include "tests/sim/AacAdapter.h"

#include <map>
#include <memory>
#include <vector>

namespace Sim {

struct AacSnapshotDrive {
    uint32_t type = 1;         // firmware type code; 5 and 6 are snapshot kinds
    uint64_t sizeBlocks = 0;
    std::vector<unsigned char> info; // the 96-byte statistics (empty: refused)
};

class AacSnapshotDrives {
public:
    // Answers the description (178) and statistics (110) requests on `adapter`.
    static std::shared_ptr<AacSnapshotDrives> install(AacAdapter& adapter);

    std::map<uint32_t, AacSnapshotDrive> drives;

private:
    AacContainerAnswer answer(const AacContainerRequest& request) const;
};

} // namespace Sim
