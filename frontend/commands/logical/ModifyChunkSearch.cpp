// MODIFY FROM … TO: where each listed drive gives its segment. A drive that
// holds a chunk of the source logical drive offers the region that chunk
// sits in, from the end of the chunk before it to the start of the chunk
// after it, since the reshaped drive takes over its own blocks; any other
// drive offers its largest free region.
#include "frontend/commands/logical/Modify.h"

#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/logical/Chunk.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "frontend/settings/Globals.h"

#include <cstdio>

namespace {

uint64_t offered(ChunkSpec& chunk, uint64_t start, uint64_t length)
{
    if (QELM_DEBUG != 0)
        std::fprintf(stderr, "Start sector = %d, Number sectors = %d, End sector = %d\n", static_cast<int>(start),
                     static_cast<int>(length), static_cast<int>(start + length));
    chunk.start = start;
    return length;
}

} // namespace

bool Modify::sourceRegion(HardDrive* drive, uint64_t& start, uint64_t& length) const
{
    const uint64_t channel = drive->getAddr().getChannelID();
    const uint64_t device = drive->getAddr().getDeviceID();
    if (!isSourceDevice(channel, device))
        return false;
    debugNotDisjoint(channel, device);
    start = 0;
    length = 0;
    const Chunk* source = nullptr;
    for (const Chunk* chunk : sourceDriveChunks())
        if (chunk->getAddr().getChannelID() == channel && chunk->getAddr().getDeviceID() == device) {
            source = chunk;
            break;
        }
    if (source == nullptr)
        return true;
    const uint64_t at = source->getStartSector();
    const uint64_t reservedStart = adapterObj->getReservedInBeginning();
    const uint64_t reservedEnd = adapterObj->getReservedInEnd();
    const Chunk* before = nullptr;
    const Chunk* after = nullptr;
    for (const Chunk* chunk : drive->getChunkVector()) {
        const uint64_t begins = chunk->getStartSector();
        // A chunk at the very start of the usable area bounds the region
        // as well: the region never reaches into another drive's blocks.
        if (begins < at && begins >= reservedStart && (before == nullptr || begins > before->getStartSector()))
            before = chunk;
        if (begins > at && (after == nullptr || begins < after->getStartSector()))
            after = chunk;
    }
    const uint64_t lower = before != nullptr ? before->getStartSector() + before->getNumSector() : reservedStart;
    const uint64_t size = drive->getSize();
    const uint64_t upper = after != nullptr ? after->getStartSector() : (size > reservedEnd ? size - reservedEnd : 0);
    start = lower;
    length = upper > lower ? upper - lower : 0;
    return true;
}

uint64_t Modify::findMaxChunk(HardDrive* drive, ChunkSpec& chunk)
{
    const FreeSpaceVector& free = drive->getFreeSpace();
    uint64_t start = 0;
    uint64_t length = 0;
    if (!sourceRegion(drive, start, length) || free.getLargestNumSectors() > length) {
        start = free.getLargestStartSector();
        length = free.getLargestNumSectors();
    }
    return offered(chunk, start, length);
}

uint64_t Modify::findChunk(HardDrive* drive, ChunkSpec& chunk, uint64_t size)
{
    uint64_t start = 0;
    uint64_t length = 0;
    if (!sourceRegion(drive, start, length)) {
        const FreeSpaceVector& free = drive->getFreeSpace();
        return offered(chunk, free.getLargestStartSector(), free.getLargestNumSectors());
    }
    if (size == 0)
        return findMaxChunk(drive, chunk);
    if (size > length) {
        unsigned long long freeStart = 0;
        unsigned long long freeCount = size;
        drive->getFreeSpace().FindAdequate(freeStart, freeCount);
        return offered(chunk, freeStart, freeCount);
    }
    return offered(chunk, start, size);
}
