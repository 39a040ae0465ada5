// Logical drives of a simulated adapter as the snapshot calls see them:
// each drive's description record (type code and size) and the snapshot
// statistics the adapter keeps for it.
#pragma once

#include "simulator/aac/AacAdapter.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace Sim {

struct AacSnapshotDrive {
    uint32_t type = 1;         // firmware type code; 5 and 6 are snapshot kinds
    uint64_t sizeBlocks = 0;
    std::vector<unsigned char> info; // the 96-byte statistics (empty: refused)
    uint32_t related[4] = {0, 0, 0, 0}; // the related drives of the record (540 to 552)
};

class AacSnapshotDrives {
public:
    // Answers the description (178), statistics (110), existence (153),
    // renumbering (21) and snapshot removal (105) requests on `adapter`.
    // Removal takes a snapshot drive (type 6): it goes, and its source
    // (related word 548) becomes a volume.
    static std::shared_ptr<AacSnapshotDrives> install(AacAdapter& adapter);

    std::map<uint32_t, AacSnapshotDrive> drives;
    std::set<uint32_t> refuseMoveTo; // renumbering to these numbers is refused
    std::vector<uint32_t> removedSnapshots; // snapshot drives removed, in order
    bool removalDropsBacking = false;       // removal also drops the backing drive (related word 540)

private:
    AacContainerAnswer answer(const AacContainerRequest& request);
};

} // namespace Sim
