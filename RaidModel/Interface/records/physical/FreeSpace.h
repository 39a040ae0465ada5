// The free extents of a drive: the list the drive's capacity starts as,
// less the areas the controller reserves and the chunks on the drive, and
// the choice of the best-fitting extent for a new chunk. Positions and
// sizes are unsigned counts of the drive's blocks.
#pragma once

#include <cstdint>
#include <vector>

struct FreeSpace {
    // All ones: the extent has not been sized yet.
    static constexpr unsigned long long Unsized = ~0ULL;

    FreeSpace() = default;
    FreeSpace(unsigned long long start, unsigned long long count)
        : startSector(start), numSectors(count)
    {
    }

    unsigned long long startSector = 0;
    unsigned long long numSectors = Unsized;
};

class FreeSpaceVector {
public:
    // One unsized extent at block 0; largest extent (0, 0).
    FreeSpaceVector();

    // Starts over with the one extent (0, n); the largest extent is that one.
    void Reset(unsigned long long numSectors);
    // Sizes the first extent and the largest extent; starts stay.
    void SetNumSectors(unsigned long long numSectors);
    // Takes blocks start .. start + count - 1 out of the extents; an extent
    // emptied entirely stays as (0, 0). Count 0 changes nothing.
    void SubtractUsedSpace(unsigned long long start, unsigned long long count);
    // With count 0: the largest extent. Otherwise the smallest extent of at
    // least `count` blocks (the first of equals), its whole size in `count`;
    // count 0 and start 0 when none fits.
    void FindAdequate(unsigned long long& start, unsigned long long& count) const;

    const std::vector<FreeSpace>& getExtents() const { return extents; }
    unsigned long long getLargestStartSector() const { return largestStartSector; }
    unsigned long long getLargestNumSectors() const { return largestNumSectors; }

private:
    void recomputeLargest();

    std::vector<FreeSpace> extents;
    unsigned long long largestStartSector = 0;
    unsigned long long largestNumSectors = 0;
};
