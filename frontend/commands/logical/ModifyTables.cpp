#include "frontend/commands/logical/ModifyTables.h"

namespace ModifyTables {

namespace {

// Levels by their words: Raid0 0, Raid1 1, Raid5 5, Raid5EE 7, Raid10 9,
// Raid50 11, SimpleVolume 15, Raid6 16, Raid60 17, Raid6RS 18; the flag of
// a row is featMorph<source>To<target>.
constexpr Morph Morphs[] = {
    {0, 0, 31, false, "Raid0", "Raid0"},
    {0, 1, 59, false, "Raid0", "Raid1"},
    {0, 5, 33, false, "Raid0", "Raid5"},
    {0, 7, 61, false, "Raid0", "Raid5EE"},
    {0, 9, 32, false, "Raid0", "Raid10"},
    {0, 11, 63, false, "Raid0", "Raid50"},
    {0, 15, 67, false, "Raid0", "SimpleVolume"},
    {0, 16, 62, false, "Raid0", "Raid6"},
    {0, 17, 64, false, "Raid0", "Raid60"},
    {1, 0, 34, false, "Raid1", "Raid0"},
    {1, 1, 68, false, "Raid1", "Raid1"},
    {1, 5, 36, false, "Raid1", "Raid5"},
    {1, 7, 70, false, "Raid1", "Raid5EE"},
    {1, 9, 35, false, "Raid1", "Raid10"},
    {1, 11, 72, false, "Raid1", "Raid50"},
    {1, 15, 76, true, "Raid1", "SimpleVolume"},
    {1, 16, 71, false, "Raid1", "Raid6"},
    {1, 17, 73, false, "Raid1", "Raid60"},
    {5, 0, 37, false, "Raid5", "Raid0"},
    {5, 1, 89, false, "Raid5", "Raid1"},
    {5, 5, 39, false, "Raid5", "Raid5"},
    {5, 7, 91, false, "Raid5", "Raid5EE"},
    {5, 9, 38, false, "Raid5", "Raid10"},
    {5, 11, 93, false, "Raid5", "Raid50"},
    {5, 15, 97, false, "Raid5", "SimpleVolume"},
    {5, 16, 92, false, "Raid5", "Raid6"},
    {5, 17, 94, false, "Raid5", "Raid60"},
    {5, 18, 214, false, "Raid5", "Raid6RS"},
    {7, 0, 98, false, "Raid5EE", "Raid0"},
    {7, 1, 99, false, "Raid5EE", "Raid1"},
    {7, 5, 101, false, "Raid5EE", "Raid5"},
    {7, 7, 102, false, "Raid5EE", "Raid5EE"},
    {7, 9, 104, false, "Raid5EE", "Raid10"},
    {7, 11, 105, false, "Raid5EE", "Raid50"},
    {7, 15, 109, false, "Raid5EE", "SimpleVolume"},
    {7, 16, 103, false, "Raid5EE", "Raid6"},
    {7, 17, 106, false, "Raid5EE", "Raid60"},
    {9, 0, 122, false, "Raid10", "Raid0"},
    {9, 1, 123, false, "Raid10", "Raid1"},
    {9, 5, 125, false, "Raid10", "Raid5"},
    {9, 7, 126, false, "Raid10", "Raid5EE"},
    {9, 9, 128, false, "Raid10", "Raid10"},
    {9, 11, 129, false, "Raid10", "Raid50"},
    {9, 15, 133, false, "Raid10", "SimpleVolume"},
    {9, 16, 127, false, "Raid10", "Raid6"},
    {9, 17, 130, false, "Raid10", "Raid60"},
    {11, 0, 134, false, "Raid50", "Raid0"},
    {11, 1, 135, false, "Raid50", "Raid1"},
    {11, 5, 137, false, "Raid50", "Raid5"},
    {11, 7, 138, false, "Raid50", "Raid5EE"},
    {11, 9, 140, false, "Raid50", "Raid10"},
    {11, 11, 141, false, "Raid50", "Raid50"},
    {11, 15, 145, false, "Raid50", "SimpleVolume"},
    {11, 16, 139, false, "Raid50", "Raid6"},
    {11, 17, 142, false, "Raid50", "Raid60"},
    {15, 0, 182, false, "SimpleVolume", "Raid0"},
    {15, 1, 183, true, "SimpleVolume", "Raid1"},
    {15, 5, 185, false, "SimpleVolume", "Raid5"},
    {15, 7, 186, false, "SimpleVolume", "Raid5EE"},
    {15, 9, 188, false, "SimpleVolume", "Raid10"},
    {15, 11, 189, false, "SimpleVolume", "Raid50"},
    {15, 16, 187, false, "SimpleVolume", "Raid6"},
    {15, 17, 190, false, "SimpleVolume", "Raid60"},
    {16, 0, 110, false, "Raid6", "Raid0"},
    {16, 1, 111, false, "Raid6", "Raid1"},
    {16, 5, 113, false, "Raid6", "Raid5"},
    {16, 7, 114, false, "Raid6", "Raid5EE"},
    {16, 9, 116, false, "Raid6", "Raid10"},
    {16, 11, 117, false, "Raid6", "Raid50"},
    {16, 15, 121, false, "Raid6", "SimpleVolume"},
    {16, 16, 115, false, "Raid6", "Raid6"},
    {16, 17, 118, false, "Raid6", "Raid60"},
    {16, 18, 218, false, "Raid6", "Raid6RS"},
    {17, 0, 146, false, "Raid60", "Raid0"},
    {17, 1, 147, false, "Raid60", "Raid1"},
    {17, 5, 149, false, "Raid60", "Raid5"},
    {17, 7, 150, false, "Raid60", "Raid5EE"},
    {17, 9, 152, false, "Raid60", "Raid10"},
    {17, 11, 153, false, "Raid60", "Raid50"},
    {17, 15, 157, false, "Raid60", "SimpleVolume"},
    {17, 16, 151, false, "Raid60", "Raid6"},
    {17, 17, 154, false, "Raid60", "Raid60"},
    {18, 5, 235, false, "Raid6RS", "Raid5"},
    {18, 18, 238, false, "Raid6RS", "Raid6RS"},
};

struct Expansion {
    int level;
    int feature;
};

constexpr Expansion Expansions[] = {
    {0, 29},  // featExpandRaid0
    {1, 49},  // featExpandRaid1
    {2, 50},  // featExpandRaid1E
    {5, 30},  // featExpandRaid5
    {7, 51},  // featExpandRaid5EE
    {9, 53},  // featExpandRaid10
    {11, 54}, // featExpandRaid50
    {16, 52}, // featExpandRaid6
    {17, 55}, // featExpandRaid60
    {18, 206}, // featExpandRaid6RS
};

} // namespace

const Morph* findMorph(int source, int target)
{
    for (const Morph& row : Morphs)
        if (row.source == source && row.target == target)
            return &row;
    return nullptr;
}

const Morph* morphRows(size_t& count)
{
    count = sizeof Morphs / sizeof Morphs[0];
    return Morphs;
}

int expansionFeature(int level)
{
    for (const Expansion& row : Expansions)
        if (row.level == level)
            return row.feature;
    return -1;
}

} // namespace ModifyTables
