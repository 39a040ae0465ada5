/*
 * Keeps one constant row per creation code and answers two questions from it: which row a code
 * has, and how many partitions that row counts towards the controller's limit. CtCreateLayoutOf
 * returns a reference into the static table, so callers may hold it without owning anything.
 */
#include "fsaapi/logical/creation/CtCreateLayouts.h"

namespace {

using L = CtCreateLimitRule;
using S = CtCreateSizeRule;

constexpr CtCreateLayout LAYOUTS[] = {
    {0, 0, L::None, S::Sum, false},
    {1, 0, L::Chunks, S::Sum, true},
    {2, 2, L::Chunks, S::Sum, false},
    {3, 2, L::Chunks, S::Half, false},
    {4, 4, L::ChunksPlusOne, S::Half, false},
    {5, 3, L::Chunks, S::Half, false},
    {6, 5, L::ChunksPlusOne, S::Half, false},
    {7, 3, L::Chunks, S::LessGroupParity, false},
    {8, 6, L::ChunksGroupsOne, S::LessGroupParity, false},
    {9, 4, L::Chunks, S::LessTwoParity, false},
    {10, 8, L::ChunksGroupsOne, S::LessTwoParity, false},
    {11, 4, L::Chunks, S::Raid6, false},
    {12, 8, L::ChunksGroupsOne, S::Raid6PerGroup, false},
    {13, 4, L::Chunks, S::Raid6, false},
    {14, 8, L::ChunksGroupsOne, S::Raid6PerGroup, false},
};

} // namespace

const CtCreateLayout& CtCreateLayoutOf(int raidType)
{
    for (const CtCreateLayout& layout : LAYOUTS)
        if (layout.raidType == raidType)
            return layout;
    return LAYOUTS[0];
}

uint32_t CtCreateLimitCount(const CtCreateLayout& layout, uint32_t chunks, uint32_t groups)
{
    // ChunksGroupsOne with 6 chunks in 2 groups counts 2 + 6 + 1 = 9; ChunksPlusOne with 4 chunks
    // counts 5.
    switch (layout.limit) {
    case L::None:
        return 0;
    case L::Chunks:
        return chunks;
    case L::ChunksPlusOne:
        return chunks + 1;
    case L::ChunksGroupsOne:
        return groups + chunks + 1;
    }
    return 0;
}
