// A node's whole place (every field Addr2::IsEqual2 compares) as one key,
// so that records can be looked up or told apart by place in a set or map.
#pragma once

#include "RaidLib/types/Addr.h"

#include <array>
#include <cstdint>

inline std::array<uint64_t, 9> placeKey(const Addr2& at)
{
    return {static_cast<uint64_t>(at.getNexlorType()), at.getAdapterID(), at.getArrayID(), at.getLogicalDriveID(),
            at.getChannelID(), at.getDeviceID(), at.getChunkID(), at.getItemID(), at.getSASPhyID()};
}
