// Where a hard drive still has room: its free-extent list, and the holes
// between the chunks that lie on it.
#include "RaidModel/Interface/objects/physical/HardDrive.h"

#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/objects/logical/Chunk.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "RaidModel/Interface/tree/NodeLists.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"

#include <memory>

namespace {

// The first of the largest holes; the others are released.
Chunk* keepLargest(std::vector<Chunk*> holes)
{
    Chunk* largest = nullptr;
    // The strict comparison keeps the earlier hole on a tie: sizes 50, 80, 80 give the second. An
    // empty list leaves the result null.
    for (Chunk* hole : holes)
        if (largest == nullptr || hole->getNumSector() > largest->getNumSector())
            largest = hole;
    for (Chunk* hole : holes)
        if (hole != largest)
            delete hole;
    return largest;
}

}  // namespace

void HardDrive::InitFreeSpace(unsigned long long numSectors)
{
    if (numSectors == 0)
        numSectors = size;
    // Every call starts from the whole drive, so that a second call does not
    // keep the extents of the first.
    freeSpace.Reset(numSectors);
    if (adapter != nullptr) {
        freeSpace.SubtractUsedSpace(0, adapter->getReservedInBeginning());
        // The size test comes first because the subtraction is unsigned and would wrap on a drive
        // smaller than the end reserve. With 1000 blocks and a reserve of 100, the extent starting
        // at 900 is taken out.
        const unsigned long long reservedInEnd = adapter->getReservedInEnd();
        if (numSectors >= reservedInEnd)
            freeSpace.SubtractUsedSpace(numSectors - reservedInEnd, reservedInEnd);
    }
    const bool framework = isBrisnelController(adapter);
    RaidObjectList chunks;
    getChildren(chunks, "Chunk", false, true);
    for (RaidObject* node : chunks) {
        const auto* chunk = static_cast<const Chunk*>(node);
        // On these controllers a chunk can itself stand for unassigned room, so subtracting it
        // would remove space that is still free.
        if (framework && chunk->getChunkType() == CHUNK_TYPE_UNASSIGNED_FREE)
            continue;
        freeSpace.SubtractUsedSpace(chunk->getStartSector(), chunk->getNumSector());
    }
}

// Walks the logical drives of the whole controller and keeps the chunks whose provider is this
// drive. The pointers are borrowed, and without a controller the list is empty.
std::vector<Chunk*> HardDrive::getChunks()
{
    std::vector<Chunk*> result;
    if (adapter == nullptr)
        return result;
    for (RaidObject* node : breadthFirst(adapter, "LogicalDrive"))
        for (Chunk* chunk : static_cast<LogicalDrive*>(node)->enumerateChunks())
            if (chunk->getProviderHardDrive() == this)
                result.push_back(chunk);
    return result;
}

std::vector<Chunk*> HardDrive::holesBetween(const std::vector<Chunk*>& chunks) const
{
    // A chunk occupies [start, start + count); a hole runs from the cursor
    // to the next chunk start, or to the end of the drive.
    std::vector<Chunk*> holes;
    const unsigned long channelID = static_cast<unsigned long>(
        channel != nullptr ? channel->getAddr().getChannelID() : address.getChannelID());
    unsigned long long cursor = 0;
    // Each pass either jumps past a chunk covering the cursor or emits a hole, so the cursor
    // always advances and the chunks may overlap or come in any order. With size 1000 and chunks
    // [100, 300) and [200, 500), the holes are [0, 100) and [500, 1000).
    while (cursor < size) {
        const Chunk* covering = nullptr;
        // Comparing the distance from the start avoids overflow in start + count. A chunk of zero
        // length covers nothing, yet its start still ends a hole below.
        for (const Chunk* chunk : chunks)
            if (chunk->getStartSector() <= cursor &&
                cursor - chunk->getStartSector() < chunk->getNumSector()) {
                covering = chunk;
                break;
            }
        if (covering != nullptr) {
            const unsigned long long end = covering->getStartSector() + covering->getNumSector();
            // An end that wrapped past 64 bits counts as reaching the end of the drive; otherwise
            // the cursor would move backwards.
            cursor = end < covering->getStartSector() ? size : end;
            continue;
        }
        unsigned long long end = size;
        for (const Chunk* chunk : chunks)
            if (chunk->getStartSector() > cursor && chunk->getStartSector() < end)
                end = chunk->getStartSector();
        auto hole = std::make_unique<Chunk>(channelID, getDeviceID(), cursor, end - cursor, 0, 2,
                                            CHUNK_TYPE_LOGICAL_MEMBER, CHUNK_STATE_PRESENT,
                                            UnsetValue, UnsetValue);
        holes.push_back(hole.release());
        cursor = end;
    }
    return holes;
}

// The controller's reserved areas are not taken out here, unlike in InitFreeSpace, so a hole can
// include them.
std::vector<Chunk*> HardDrive::enumerateHoles() { return holesBetween(getChunks()); }

Chunk* HardDrive::getLargestHole() { return keepLargest(enumerateHoles()); }

// Uses chunkVector instead of the logical drives, so it also works without a controller.
std::vector<Chunk*> HardDrive::enumerateHolesFromHarddisk()
{
    return holesBetween(getChunkVector());
}

Chunk* HardDrive::getLargestHoleToCreateLogical()
{
    return keepLargest(enumerateHolesFromHarddisk());
}
