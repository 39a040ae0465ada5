// The layouts of the single-request creation: how few chunks each needs,
// how many partitions it adds for the controller's partition limit, and
// how its usable size follows from its chunks.
#pragma once

#include <cstdint>

// How a layout's usable size is reckoned from its chunks.
enum class CtCreateSizeRule : uint8_t {
    Sum,            // the sum of the chunk lengths
    Half,           // half the sum (mirrored)
    LessGroupParity,// the sum less one chunk length per group
    LessTwoParity,  // the sum less two chunk lengths
    Raid6,          // the RAID-6 size of all chunks
    Raid6PerGroup,  // the groups times the RAID-6 size of one group's chunks
};

// Which partitions a layout adds for the partition-limit check.
enum class CtCreateLimitRule : uint8_t {
    None,             // no check
    Chunks,           // one per chunk
    ChunksPlusOne,    // one per chunk and one for the drive above them
    ChunksGroupsOne,  // one per chunk, one per group, one for the drive above
};

struct CtCreateLayout {
    int raidType;           // the code sent
    uint32_t fewestChunks;  // 0: no minimum
    CtCreateLimitRule limit;
    CtCreateSizeRule size;
    bool sizedRecords;      // chunk records carry their length
};

// The highest creation code with a layout; callers refuse higher ones.
constexpr int FSA_CREATE_HIGHEST_RAID_TYPE = 14;

// The layout of `raidType`; codes outside the table give the plain
// volume's (callers refuse them first).
const CtCreateLayout& CtCreateLayoutOf(int raidType);

// The partition count the limit check is made with for `layout`.
uint32_t CtCreateLimitCount(const CtCreateLayout& layout, uint32_t chunks, uint32_t groups);
