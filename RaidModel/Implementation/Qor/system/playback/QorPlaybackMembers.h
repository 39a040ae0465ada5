// Look-ups the configuration playback makes in the live and saved trees: a
// member hard drive by its controller, channel and device numbers, the
// member drives of an array and an array by its members, and the
// controllers of a System by controller number.
#pragma once

#include "RaidLib/types/ChunkSpec.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Adapter;
class Array;
class HardDrive;
class LogicalDrive;
class System;

namespace QorPlaybackMembers {

// The hard drive at `channel` and `device` under `adapter`; null when there
// is none or the object there is no hard drive.
HardDrive* hardDriveAt(Adapter* adapter, uint64_t channel, uint64_t device);
inline HardDrive* memberOf(Adapter* adapter, const ChunkSpec& chunk)
{
    return hardDriveAt(adapter, chunk.channelID, chunk.deviceID);
}

// The hard drives of `adapter`, in its order.
std::vector<HardDrive*> hardDrivesOf(const Adapter& adapter);

// Whether one of `drives` has the device number `device`.
bool hasDevice(const std::vector<HardDrive*>& drives, uint64_t device);

// The data members of a saved logical drive: its drives but its
// dedicated spares.
std::vector<HardDrive*> dataMembersOf(const LogicalDrive& drive);

// The legs a saved RAID 50 or 60 gives (the reader took them as written,
// 2 to LogicalDrive::MostLegs); 0 when its file gives none, as older files
// do, which play it on two.
unsigned savedLegs(const LogicalDrive& drive);

// The member drives of an array: the drives its chunks lie on.
std::vector<HardDrive*> membersOf(Array& array);

// The array of `adapter` made of exactly the drives at the channel and
// device numbers of `members`; null when none is.
Array* arrayMadeOf(const Adapter& adapter, const std::vector<HardDrive*>& members);

uint64_t controllerNumber(const Adapter& adapter);

// The last controller of `system` in its order with `number` (a rebuild
// adds a newer object of the same controller after the older one); null
// when none has it.
Adapter* lastWithNumber(const System& system, uint64_t number);

} // namespace QorPlaybackMembers
