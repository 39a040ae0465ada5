// The state the firmware keeps in a member partition of a healthy logical
// drive, by the drive's firmware type: the state word has bit 0 (the member
// is in service); a parity member (RAID 5, RAID 5EE, RAID 6) also has bit 6
// with bit 7 of its mirror state, which mark the drive redundant; a mirror
// half (a mirror, RAID 1E) has bit 7.
#pragma once

#include "simulator/aac/logical/AacPartitionTable.h"

#include <cstddef>
#include <cstdint>

namespace Sim {

struct AacMemberState {
    static constexpr std::size_t StateFlagsAt = 84;
    static constexpr std::size_t MirrorStateAt = 100;
    static constexpr uint32_t InService = 0x1;
    static constexpr uint32_t ParityRedundant = 0x40;
    static constexpr uint32_t MirrorHalfInStep = 0x80;
    static constexpr uint32_t ParityMirrorState = 0x80;
    static constexpr uint32_t MirrorType = 2, Raid5Type = 4, Raid5EEType = 15, Raid1EType = 17, Raid6Type = 18;

    static bool parity(uint32_t type) { return type == Raid5Type || type == Raid5EEType || type == Raid6Type; }

    // Sets the state word of `record`, a member of a drive of `type`, and a
    // parity member's mirror state (a mirror's own mirror state is left to
    // the caller).
    static void inService(AacPartitionRecord& record, uint32_t type)
    {
        uint32_t flags = InService;
        if (parity(type))
            flags |= ParityRedundant;
        else if (type == MirrorType || type == Raid1EType)
            flags |= MirrorHalfInStep;
        record.u32(StateFlagsAt, flags);
        if (parity(type))
            record.u32(MirrorStateAt, ParityMirrorState);
    }
};

} // namespace Sim
