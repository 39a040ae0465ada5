// Drives and partitions of logical drives placed in a simulated adapter's
// partition table the way the firmware keeps them: each partition in the
// in-memory table, on its drive's on-disk table, or both; and the answer
// to the request that fails a partition.
#pragma once

#include "simulator/aac/logical/AacPartitionTable.h"

#include <cstdint>
#include <vector>

namespace Sim {

// One partition of a logical drive: `count` sectors from `start` on the
// drive of `slice`, owned by logical drive `container` of firmware type
// `type`; live, unlocked, in memory and on disk unless changed.
struct AacPlacedPartition {
    AacPlacedPartition(uint32_t slice, uint16_t container, uint32_t type, uint64_t start, uint64_t count)
        : slice(slice), container(container), type(type), start(start), count(count)
    {
    }
    AacPlacedPartition& memberAt(uint16_t index) { member = index; return *this; }
    AacPlacedPartition& deadMembers(uint32_t map) { deadMap = map; return *this; }
    AacPlacedPartition& state(uint32_t flags) { stateFlags = flags; return *this; }
    AacPlacedPartition& numbered(uint16_t number) { partitionNumber = number; return *this; }
    AacPlacedPartition& ownedBy(uint32_t serial) { owner = serial; return *this; }
    AacPlacedPartition& notLive() { live = false; return *this; }
    AacPlacedPartition& lockedPartition() { locked = true; return *this; }
    AacPlacedPartition& memoryOnly() { onDisk = false; return *this; }
    AacPlacedPartition& diskOnly() { inMemory = false; return *this; }
    AacPlacedPartition& secondOwner(uint32_t ownerType, uint16_t number) { type2 = ownerType; container2 = number; return *this; }
    AacPlacedPartition& mirroring(uint32_t state) { mirrorState = state; return *this; }

    uint32_t slice;
    uint16_t container;
    uint32_t type;
    uint64_t start;         // sectors
    uint64_t count;
    uint32_t owner = 0;     // adapter serial; 0: the set's adapter
    uint16_t member = 0;    // place among the owner's members
    uint32_t deadMap = 0;   // the owner's dead members
    uint32_t stateFlags = 0;
    uint16_t partitionNumber = 0;
    bool live = true;
    bool locked = false;
    bool inMemory = true;
    bool onDisk = true;
    uint32_t type2 = 0;     // second owner, none when 0
    uint16_t container2 = 0;
    uint32_t mirrorState = 0; // record word 100: 2 for a mirror half in step
};

class AacPartitionSet {
public:
    // Partitions of adapter `serial` in `table`; the fail request is
    // answered on `adapter` with CT status `setDeadStatus` (190: done).
    AacPartitionSet(AacAdapter& adapter, AacPartitionTable& table, uint32_t serial);

    // A drive of `sizeSectors` data sectors named by device handle `handle`;
    // returns its slice.
    uint32_t addDrive(uint32_t handle, bool withTable = true, uint32_t sizeSectors = 1000000);
    // Places the partition; returns its in-memory table entry (0 when it is
    // only on disk).
    uint32_t add(const AacPlacedPartition& partition);

    uint32_t setDeadStatus = 190;

private:
    AacPartitionTable& table_;
    uint32_t serial_;
};

// The container requests of `subcommand` the adapter received, in order.
std::vector<AacContainerRequest> containerRequestsOf(AacAdapter& adapter, uint32_t subcommand);

} // namespace Sim
