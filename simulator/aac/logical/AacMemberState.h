// The state the firmware keeps in a member partition of a healthy logical
// drive, by the drive's firmware type and how the firmware initialised the
// drive's data. Every member has bit 0 of its state word: it is in
// service. A drive made by quick initialisation is marked so on every
// member: a parity member (RAID 5, RAID 5EE, RAID 6) also has bit 6 of its
// state word (its parity is not yet made) and bit 7 of its mirror state; a
// mirror half (a mirror, RAID 1E) has bit 7 of its state word. A drive the
// firmware built or cleared has no such mark. A mirror's halves are in
// step: mirror state 2.
#pragma once

#include "simulator/aac/logical/AacPartitionTable.h"

#include <cstddef>
#include <cstdint>

namespace Sim {

enum class AacInitialisation { Built, Quick };

struct AacMemberState {
    static constexpr uint32_t InService = 0x1;
    static constexpr uint32_t ParityNotMade = 0x40;
    static constexpr uint32_t MirrorHalfQuick = 0x80;
    static constexpr uint32_t ParityQuick = 0x80;
    static constexpr uint32_t MirrorInStep = 2;
    static constexpr uint32_t MirrorType = 2, Raid5Type = 4, Raid5EEType = 15, Raid1EType = 17, Raid6Type = 18;

    static bool parity(uint32_t type) { return type == Raid5Type || type == Raid5EEType || type == Raid6Type; }
    static bool mirrored(uint32_t type) { return type == MirrorType || type == Raid1EType; }

    // Sets the state of `record`, a member of a drive of `type` the
    // firmware initialised as `how`.
    static void inService(AacPartitionRecord& record, uint32_t type, AacInitialisation how)
    {
        const bool quick = how == AacInitialisation::Quick;
        uint32_t flags = InService;
        if (quick && parity(type))
            flags |= ParityNotMade;
        else if (quick && mirrored(type))
            flags |= MirrorHalfQuick;
        record.u32(AacPartitionField::StateFlags, flags);
        if (parity(type))
            record.u32(AacPartitionField::MirrorState, quick ? ParityQuick : 0);
        if (type == MirrorType)
            record.u32(AacPartitionField::MirrorState, MirrorInStep);
    }

    // Whether `record`, a member of a drive of `type`, says its drive was
    // made by quick initialisation.
    static bool quickInitialised(const AacPartitionRecord& record, uint32_t type)
    {
        if (parity(type))
            return (record.field<uint32_t>(AacPartitionField::MirrorState) & ParityQuick) != 0;
        return mirrored(type) && (record.field<uint32_t>(AacPartitionField::StateFlags) & MirrorHalfQuick) != 0;
    }
};

} // namespace Sim
