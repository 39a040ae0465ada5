#include "RaidModel/Interface/records/physical/FreeSpace.h"

#include <cstddef>

FreeSpaceVector::FreeSpaceVector() : extents(1) {}

void FreeSpaceVector::Reset(unsigned long long numSectors)
{
    extents.assign(1, FreeSpace(0, numSectors));
    largestStartSector = 0;
    largestNumSectors = numSectors;
}

void FreeSpaceVector::SetNumSectors(unsigned long long numSectors)
{
    extents.front().numSectors = numSectors;
    largestNumSectors = numSectors;
}

void FreeSpaceVector::SubtractUsedSpace(unsigned long long start, unsigned long long count)
{
    if (count == 0)
        return;
    // The last used block and the block after the range, kept inside the
    // block numbers a drive can have.
    const unsigned long long last = count - 1 > FreeSpace::Unsized - start
                                        ? FreeSpace::Unsized
                                        : start + (count - 1);
    for (size_t i = 0; i < extents.size(); ++i) {
        FreeSpace& extent = extents[i];
        if (extent.numSectors == 0)
            continue;
        const unsigned long long first = extent.startSector;
        const unsigned long long end = extent.numSectors - 1 > FreeSpace::Unsized - first
                                           ? FreeSpace::Unsized
                                           : first + (extent.numSectors - 1);
        if (start > end)
            continue;
        if (start <= first) {
            if (last >= end)
                extent = FreeSpace(0, 0);
            else if (last >= first)
                extent = FreeSpace(last + 1, end - last);
            continue;
        }
        extent.numSectors = start - first;
        if (last < end) {
            FreeSpace tail(last + 1, end - last);
            extents.push_back(tail);
            break;
        }
    }
    recomputeLargest();
}

void FreeSpaceVector::recomputeLargest()
{
    largestStartSector = 0;
    largestNumSectors = 0;
    for (const FreeSpace& extent : extents)
        if (extent.numSectors > largestNumSectors) {
            largestStartSector = extent.startSector;
            largestNumSectors = extent.numSectors;
        }
}

void FreeSpaceVector::FindAdequate(unsigned long long& start, unsigned long long& count) const
{
    if (count == 0) {
        start = largestStartSector;
        count = largestNumSectors;
        return;
    }
    const unsigned long long wanted = count;
    unsigned long long best = FreeSpace::Unsized;
    start = 0;
    for (const FreeSpace& extent : extents)
        if (extent.numSectors >= wanted && extent.numSectors < best) {
            start = extent.startSector;
            best = extent.numSectors;
        }
    count = best == FreeSpace::Unsized ? 0 : best;
}
