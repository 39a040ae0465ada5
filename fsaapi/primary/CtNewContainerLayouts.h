// The ten layouts of the older creation request, as data: where each
// field of a base type's request lies (-1: the layout has none).
#pragma once

#include <cstdint>

// How the usable size (in blocks) of a layout follows from its chunks.
enum class CtNewSizeRule { First, CountTimesFirst, Sum, LessOne, LessTwo, Pairs, None, Legs, HalfBytes, Raid6 };
// How the members are written.
enum class CtNewMembers { Entries, EntriesWithLength, PairSlots, PairRecords };
// The partition count the limit check is made with.
enum class CtNewLimit { Two, Count, CountPlusOne, CountLegsPlusOne };

struct CtNewContainerLayout {
    uint32_t baseType; // FSA_CONTAINER_TYPE of the drive built
    uint32_t kind;     // the request's kind code
    int sizeLow;
    int sizeHigh;
    int stripe;
    int build;
    int stamp;
    int count;    // the member (or pair) count
    int noBuild5; // a word set to 5 with no build, else 0
    int members;
    uint32_t entrySize;
    uint32_t shortBase; // the short length: base + per x (members or pairs)
    uint32_t shortPer;
    CtNewSizeRule size;
    CtNewMembers layout;
    CtNewLimit limit;
};

// The layout of `baseType`, or null.
const CtNewContainerLayout* CtNewContainerLayoutOf(uint32_t baseType);
