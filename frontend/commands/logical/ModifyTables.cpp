#include "frontend/commands/logical/ModifyTables.h"

namespace ModifyTables {

namespace {

// Levels by their words: Raid0 0, Raid1 1, Raid5 5, Raid5EE 7, Raid10 9,
// Raid50 11, SimpleVolume 15, Raid6 16, Raid60 17, Raid6RS 18.
constexpr Morph Morphs[] = {
    {0, 0, featMorphRaid0ToRaid0, false, "Raid0", "Raid0"},
    {0, 1, featMorphRaid0ToRaid1, false, "Raid0", "Raid1"},
    {0, 5, featMorphRaid0ToRaid5, false, "Raid0", "Raid5"},
    {0, 7, featMorphRaid0ToRaid5EE, false, "Raid0", "Raid5EE"},
    {0, 9, featMorphRaid0ToRaid10, false, "Raid0", "Raid10"},
    {0, 11, featMorphRaid0ToRaid50, false, "Raid0", "Raid50"},
    {0, 15, featMorphRaid0ToSimpleVolume, false, "Raid0", "SimpleVolume"},
    {0, 16, featMorphRaid0ToRaid6, false, "Raid0", "Raid6"},
    {0, 17, featMorphRaid0ToRaid60, false, "Raid0", "Raid60"},
    {1, 0, featMorphRaid1ToRaid0, false, "Raid1", "Raid0"},
    {1, 1, featMorphRaid1ToRaid1, false, "Raid1", "Raid1"},
    {1, 5, featMorphRaid1ToRaid5, false, "Raid1", "Raid5"},
    {1, 7, featMorphRaid1ToRaid5EE, false, "Raid1", "Raid5EE"},
    {1, 9, featMorphRaid1ToRaid10, false, "Raid1", "Raid10"},
    {1, 11, featMorphRaid1ToRaid50, false, "Raid1", "Raid50"},
    {1, 15, featMorphRaid1ToSimpleVolume, true, "Raid1", "SimpleVolume"},
    {1, 16, featMorphRaid1ToRaid6, false, "Raid1", "Raid6"},
    {1, 17, featMorphRaid1ToRaid60, false, "Raid1", "Raid60"},
    {5, 0, featMorphRaid5ToRaid0, false, "Raid5", "Raid0"},
    {5, 1, featMorphRaid5ToRaid1, false, "Raid5", "Raid1"},
    {5, 5, featMorphRaid5ToRaid5, false, "Raid5", "Raid5"},
    {5, 7, featMorphRaid5ToRaid5EE, false, "Raid5", "Raid5EE"},
    {5, 9, featMorphRaid5ToRaid10, false, "Raid5", "Raid10"},
    {5, 11, featMorphRaid5ToRaid50, false, "Raid5", "Raid50"},
    {5, 15, featMorphRaid5ToSimpleVolume, false, "Raid5", "SimpleVolume"},
    {5, 16, featMorphRaid5ToRaid6, false, "Raid5", "Raid6"},
    {5, 17, featMorphRaid5ToRaid60, false, "Raid5", "Raid60"},
    {5, 18, featMorphRaid5ToRaid6RS, false, "Raid5", "Raid6RS"},
    {7, 0, featMorphRaid5EEToRaid0, false, "Raid5EE", "Raid0"},
    {7, 1, featMorphRaid5EEToRaid1, false, "Raid5EE", "Raid1"},
    {7, 5, featMorphRaid5EEToRaid5, false, "Raid5EE", "Raid5"},
    {7, 7, featMorphRaid5EEToRaid5EE, false, "Raid5EE", "Raid5EE"},
    {7, 9, featMorphRaid5EEToRaid10, false, "Raid5EE", "Raid10"},
    {7, 11, featMorphRaid5EEToRaid50, false, "Raid5EE", "Raid50"},
    {7, 15, featMorphRaid5EEToSimpleVolume, false, "Raid5EE", "SimpleVolume"},
    {7, 16, featMorphRaid5EEToRaid6, false, "Raid5EE", "Raid6"},
    {7, 17, featMorphRaid5EEToRaid60, false, "Raid5EE", "Raid60"},
    {9, 0, featMorphRaid10ToRaid0, false, "Raid10", "Raid0"},
    {9, 1, featMorphRaid10ToRaid1, false, "Raid10", "Raid1"},
    {9, 5, featMorphRaid10ToRaid5, false, "Raid10", "Raid5"},
    {9, 7, featMorphRaid10ToRaid5EE, false, "Raid10", "Raid5EE"},
    {9, 9, featMorphRaid10ToRaid10, false, "Raid10", "Raid10"},
    {9, 11, featMorphRaid10ToRaid50, false, "Raid10", "Raid50"},
    {9, 15, featMorphRaid10ToSimpleVolume, false, "Raid10", "SimpleVolume"},
    {9, 16, featMorphRaid10ToRaid6, false, "Raid10", "Raid6"},
    {9, 17, featMorphRaid10ToRaid60, false, "Raid10", "Raid60"},
    {11, 0, featMorphRaid50ToRaid0, false, "Raid50", "Raid0"},
    {11, 1, featMorphRaid50ToRaid1, false, "Raid50", "Raid1"},
    {11, 5, featMorphRaid50ToRaid5, false, "Raid50", "Raid5"},
    {11, 7, featMorphRaid50ToRaid5EE, false, "Raid50", "Raid5EE"},
    {11, 9, featMorphRaid50ToRaid10, false, "Raid50", "Raid10"},
    {11, 11, featMorphRaid50ToRaid50, false, "Raid50", "Raid50"},
    {11, 15, featMorphRaid50ToSimpleVolume, false, "Raid50", "SimpleVolume"},
    {11, 16, featMorphRaid50ToRaid6, false, "Raid50", "Raid6"},
    {11, 17, featMorphRaid50ToRaid60, false, "Raid50", "Raid60"},
    {15, 0, featMorphSimpleVolumeToRaid0, false, "SimpleVolume", "Raid0"},
    {15, 1, featMorphSimpleVolumeToRaid1, true, "SimpleVolume", "Raid1"},
    {15, 5, featMorphSimpleVolumeToRaid5, false, "SimpleVolume", "Raid5"},
    {15, 7, featMorphSimpleVolumeToRaid5EE, false, "SimpleVolume", "Raid5EE"},
    {15, 9, featMorphSimpleVolumeToRaid10, false, "SimpleVolume", "Raid10"},
    {15, 11, featMorphSimpleVolumeToRaid50, false, "SimpleVolume", "Raid50"},
    {15, 16, featMorphSimpleVolumeToRaid6, false, "SimpleVolume", "Raid6"},
    {15, 17, featMorphSimpleVolumeToRaid60, false, "SimpleVolume", "Raid60"},
    {16, 0, featMorphRaid6ToRaid0, false, "Raid6", "Raid0"},
    {16, 1, featMorphRaid6ToRaid1, false, "Raid6", "Raid1"},
    {16, 5, featMorphRaid6ToRaid5, false, "Raid6", "Raid5"},
    {16, 7, featMorphRaid6ToRaid5EE, false, "Raid6", "Raid5EE"},
    {16, 9, featMorphRaid6ToRaid10, false, "Raid6", "Raid10"},
    {16, 11, featMorphRaid6ToRaid50, false, "Raid6", "Raid50"},
    {16, 15, featMorphRaid6ToSimpleVolume, false, "Raid6", "SimpleVolume"},
    {16, 16, featMorphRaid6ToRaid6, false, "Raid6", "Raid6"},
    {16, 17, featMorphRaid6ToRaid60, false, "Raid6", "Raid60"},
    {16, 18, featMorphRaid6ToRaid6RS, false, "Raid6", "Raid6RS"},
    {17, 0, featMorphRaid60ToRaid0, false, "Raid60", "Raid0"},
    {17, 1, featMorphRaid60ToRaid1, false, "Raid60", "Raid1"},
    {17, 5, featMorphRaid60ToRaid5, false, "Raid60", "Raid5"},
    {17, 7, featMorphRaid60ToRaid5EE, false, "Raid60", "Raid5EE"},
    {17, 9, featMorphRaid60ToRaid10, false, "Raid60", "Raid10"},
    {17, 11, featMorphRaid60ToRaid50, false, "Raid60", "Raid50"},
    {17, 15, featMorphRaid60ToSimpleVolume, false, "Raid60", "SimpleVolume"},
    {17, 16, featMorphRaid60ToRaid6, false, "Raid60", "Raid6"},
    {17, 17, featMorphRaid60ToRaid60, false, "Raid60", "Raid60"},
    {18, 5, featMorphRaid6RSToRaid5, false, "Raid6RS", "Raid5"},
    {18, 18, featMorphRaid6RSToRaid6RS, false, "Raid6RS", "Raid6RS"},
};

struct Expansion {
    int level;
    int feature;
};

constexpr Expansion Expansions[] = {
    {0, featExpandRaid0},
    {1, featExpandRaid1},
    {2, featExpandRaid1E},
    {5, featExpandRaid5},
    {7, featExpandRaid5EE},
    {9, featExpandRaid10},
    {11, featExpandRaid50},
    {16, featExpandRaid6},
    {17, featExpandRaid60},
    {18, featExpandRaid6RS},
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
