// MODIFY FROM … TO: the drives of the source logical drive and of the
// request, the fewest drives a target takes (with the search for the
// drive count whose layout holds the source's data), the test for drives
// already in a reconfiguration, and the release of what the form holds.
#include "frontend/commands/logical/Modify.h"

#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/logical/Chunk.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "RaidModel/Interface/objects/physical/PhysicalDevice.h"
#include "frontend/settings/Globals.h"
#include "frontend/tree/TreeLookup.h"

#include <algorithm>
#include <cstdio>

namespace {

std::vector<Chunk*> chunksIn(const FilterCollection* collection)
{
    std::vector<Chunk*> chunks;
    if (collection == nullptr)
        return chunks;
    for (int i = 0; i < collection->size(); ++i)
        if (auto* chunk = dynamic_cast<Chunk*>(collection->elementAt(i)))
            chunks.push_back(chunk);
    return chunks;
}

bool namesDevice(const Chunk* chunk)
{
    return chunk->getAddr().getDeviceID() != Addr::Unset;
}

bool sameDevice(const Chunk* chunk, uint64_t channel, uint64_t device)
{
    return namesDevice(chunk) && chunk->getAddr().getChannelID() == channel && chunk->getAddr().getDeviceID() == device;
}

// Parity and data units of a layout of `count` drives of RAID 5, RAID 6
// (16) or RAID 6 Reed-Solomon (18); 0 and 0 when the level has no row for
// the count.
CycleRow unitsOf(int level, unsigned count)
{
    CycleRow row{count, 0, 0};
    if (level == RAID_5) {
        if (count > 0)
            row = CycleRow{count, 1, count - 1};
        return row;
    }
    CycleRow found{0, 0, 0};
    Create::get_raid6_params(found, count, level);
    if (found.count == count && found.data != 0)
        row = found;
    return row;
}

// The fewest drives of `target` whose layout holds the data of `source`
// over k drives, among the controller's H hard drives; H + 1 when none
// does.
unsigned capacitySearch(int source, int target, unsigned k, unsigned hardDrives)
{
    const CycleRow from = unitsOf(source, k);
    const uint64_t perDrive = k == 0 ? 0 : (from.parity + from.data) / k;
    const unsigned least = target == RAID_5 ? 3 : 4;
    if (least > hardDrives)
        return hardDrives + 1;
    for (unsigned j = least; j <= hardDrives; ++j) {
        const CycleRow to = unitsOf(target, j);
        if (perDrive * to.data >= static_cast<uint64_t>((to.parity + to.data) / j) * from.data)
            return j;
    }
    return hardDrives + 1;
}

unsigned baseMinimum(int level, unsigned legs)
{
    switch (level) {
    case RAID_1E:
    case RAID_5: return 3;
    case RAID_5E:
    case RAID_5EE:
    case RAID_6:
    case RAID_6_REED_SOLOMON: return 4;
    case RAID_1E0: return 6;
    case RAID_SIMPLE_VOLUME: return 1;
    case RAID_10: return 2 * legs;
    case RAID_50: return 3 * legs;
    case RAID_60:
    case RAID_60_REED_SOLOMON: return 4 * legs;
    default: return 2;
    }
}

// How a pair of levels whose drives overlap sets the minimum.
enum class Overlap { Base, Same, PlusOne, Twice, PlusTwo, TwiceLessTwo, Search };

struct OverlapRule {
    int source;
    int target;
    Overlap rule;
};

constexpr OverlapRule OverlapRules[] = {
    {0, 0, Overlap::Same},         {0, 5, Overlap::PlusOne},       {0, 9, Overlap::Twice},
    {1, 1, Overlap::Same},         {1, 5, Overlap::PlusOne},       {1, 9, Overlap::PlusTwo},
    {2, 2, Overlap::Same},         {5, 0, Overlap::Same},          {5, 5, Overlap::Same},
    {5, 7, Overlap::PlusOne},      {5, 9, Overlap::TwiceLessTwo},  {5, 16, Overlap::Search},
    {5, 18, Overlap::Search},      {7, 5, Overlap::Same},          {7, 7, Overlap::Same},
    {9, 9, Overlap::Same},         {16, 16, Overlap::Same},        {16, 5, Overlap::Search},
    {18, 18, Overlap::Same},       {18, 5, Overlap::Search},
};

Overlap overlapRule(int source, int target)
{
    for (const OverlapRule& row : OverlapRules)
        if (row.source == source && row.target == target)
            return row.rule;
    return Overlap::Base;
}

} // namespace

void Modify::debugNotDisjoint(uint64_t channel, uint64_t device)
{
    if (QELM_DEBUG != 0)
        std::fprintf(stderr, "Source and target are NOT disjoint (%d,%d)\n", static_cast<int>(channel),
                     static_cast<int>(device));
}

void Modify::cleanUp()
{
    targetSpec.reset();
    sourceChunks.reset();
}

std::vector<Chunk*> Modify::sourceChunkList() const
{
    return chunksIn(sourceChunks.get());
}

std::vector<Chunk*> Modify::sourceDriveChunks() const
{
    // A dedicated spare's assignment is listed with the logical drive's
    // chunks but holds none of its data: it is no source drive.
    std::vector<Chunk*> chunks;
    for (Chunk* chunk : sourceChunkList()) {
        if (!namesDevice(chunk) || chunk->getChunkType() == CHUNK_TYPE_SPARE_ASSIGNMENT)
            continue;
        const PhysicalDevice* device =
            Frontend::deviceAt(adapterObj, chunk->getAddr().getChannelID(), chunk->getAddr().getDeviceID());
        if (device == nullptr || device->getState() != 4)
            chunks.push_back(chunk);
    }
    return chunks;
}

bool Modify::isSourceDevice(uint64_t channel, uint64_t device) const
{
    for (const Chunk* chunk : sourceDriveChunks())
        if (sameDevice(chunk, channel, device))
            return true;
    return false;
}

bool Modify::isTargetDevice(uint64_t channel, uint64_t device) const
{
    if (targetSpec == nullptr)
        return false;
    for (const ChunkSpec& chunk : targetSpec->chunks)
        if (chunk.channelID == channel && chunk.deviceID == device)
            return true;
    return false;
}

bool Modify::anyMorphingComponents()
{
    for (LogicalDrive* logicalDrive : Frontend::logicalDrivesOf(adapterObj)) {
        const int state = static_cast<int>(logicalDrive->getState());
        if (state != 4 && state != 6 && state != 9)
            continue;
        FilterCollection chunks(logicalDrive);
        chunks.apply("Chunk", false);
        for (const Chunk* chunk : chunksIn(&chunks)) {
            // A member the controller lost names no drive to share.
            if (!namesDevice(chunk))
                continue;
            const uint64_t channel = chunk->getAddr().getChannelID();
            const uint64_t device = chunk->getAddr().getDeviceID();
            if (isTargetDevice(channel, device) || isSourceDevice(channel, device))
                return true;
        }
    }
    return false;
}

unsigned Modify::getMinChunksAllowed()
{
    unsigned k = 0;
    for (const Chunk* chunk : sourceChunkList()) {
        if (chunk->getChunkType() == CHUNK_TYPE_SPARE_ASSIGNMENT)
            continue;
        const PhysicalDevice* device =
            Frontend::deviceAt(adapterObj, chunk->getAddr().getChannelID(), chunk->getAddr().getDeviceID());
        if (device == nullptr || device->getState() != 4)
            ++k;
    }
    const unsigned m = baseMinimum(targetLevel, targetLegs);

    bool overlap = false;
    if (targetSpec != nullptr)
        for (const ChunkSpec& wanted : targetSpec->chunks)
            if (isSourceDevice(wanted.channelID, wanted.deviceID)) {
                debugNotDisjoint(wanted.channelID, wanted.deviceID);
                overlap = true;
                break;
            }
    if (!overlap)
        return m;
    switch (overlapRule(sourceLevel, targetLevel)) {
    case Overlap::Same: return std::max(m, k);
    case Overlap::PlusOne: return std::max(m, k + 1);
    case Overlap::Twice: return std::max(m, 2 * k);
    case Overlap::PlusTwo: return std::max(m, k + 2);
    case Overlap::TwiceLessTwo: return std::max(m, 2 * k >= 2 ? 2 * k - 2 : 0);
    case Overlap::Search:
        return capacitySearch(sourceLevel, targetLevel, k,
                              static_cast<unsigned>(Frontend::hardDrivesOf(adapterObj).size()));
    case Overlap::Base: break;
    }
    return m;
}
