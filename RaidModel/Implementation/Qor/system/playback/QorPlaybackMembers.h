// Look-ups the configuration playback makes in the live and saved trees: a
// member hard drive by its controller, channel and device numbers, and the
// controllers of a System by controller number.
#pragma once

#include "RaidLib/types/ChunkSpec.h"

#include <cstdint>

class Adapter;
class HardDrive;
class System;

namespace QorPlaybackMembers {

// The hard drive at `channel` and `device` under `adapter`; null when there
// is none or the object there is no hard drive.
HardDrive* hardDriveAt(Adapter* adapter, uint64_t channel, uint64_t device);
inline HardDrive* memberOf(Adapter* adapter, const ChunkSpec& chunk)
{
    return hardDriveAt(adapter, chunk.channelID, chunk.deviceID);
}

uint64_t controllerNumber(const Adapter& adapter);

// The last controller of `system` in its order with `number` (a rebuild
// adds a newer object of the same controller after the older one); null
// when none has it.
Adapter* lastWithNumber(const System& system, uint64_t number);

} // namespace QorPlaybackMembers
