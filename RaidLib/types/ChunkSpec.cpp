/*
 * Builds a member description and makes its ways of naming the source exclude each other, which
 * only the setters enforce: constructors and direct writes to the public fields store IDs as
 * given.
 */
#include "RaidLib/types/ChunkSpec.h"

#include "RaidLib/types/Addr.h"

ChunkSpec::ChunkSpec(unsigned long channel, unsigned long device, unsigned long long first,
                     unsigned long long blocks, unsigned long groupNumber, EnumChunkType kind,
                     unsigned long array)
    : logicalID(Addr::Unset), channelID(channel), deviceID(device), arrayID(array),
      start(first), size(blocks), group(groupNumber), type(kind)
{
}

ChunkSpec::ChunkSpec(chunkspec record)
    : logicalID(record.logicalID), channelID(record.channelID), deviceID(record.deviceID),
      arrayID(Addr::Unset), start(record.start), size(record.size), group(record.group),
      type(static_cast<EnumChunkType>(record.type))
{
}

void ChunkSpec::reset()
{
    logicalID = channelID = deviceID = arrayID = Addr::Unset;
    start = size = group = 0;
    type = static_cast<EnumChunkType>(0);
}

// Passing Addr::Unset clears just this ID; any other value, 0 included, drops the drive and array
// IDs.
void ChunkSpec::setLogicalID(unsigned long id)
{
    logicalID = id;
    if (id != Addr::Unset)
        channelID = deviceID = arrayID = Addr::Unset;
}

// A half-set pair, such as channel 0 with an unset device, leaves the logical drive and array IDs
// as they were.
void ChunkSpec::setHardDriveID(unsigned long channel, unsigned long device)
{
    channelID = channel;
    deviceID = device;
    if (channel != Addr::Unset && device != Addr::Unset)
        logicalID = arrayID = Addr::Unset;
}

void ChunkSpec::setArrayID(unsigned long id)
{
    arrayID = id;
    if (id != Addr::Unset)
        logicalID = channelID = deviceID = Addr::Unset;
}
