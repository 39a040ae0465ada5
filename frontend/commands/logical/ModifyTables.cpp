#include "frontend/commands/logical/ModifyTables.h"

namespace ModifyTables {

namespace {

constexpr Morph Morphs[] = {
    {RAID_0, RAID_0, featMorphRaid0ToRaid0, false, "Raid0", "Raid0"},
    {RAID_0, RAID_1, featMorphRaid0ToRaid1, false, "Raid0", "Raid1"},
    {RAID_0, RAID_5, featMorphRaid0ToRaid5, false, "Raid0", "Raid5"},
    {RAID_0, RAID_5EE, featMorphRaid0ToRaid5EE, false, "Raid0", "Raid5EE"},
    {RAID_0, RAID_10, featMorphRaid0ToRaid10, false, "Raid0", "Raid10"},
    {RAID_0, RAID_50, featMorphRaid0ToRaid50, false, "Raid0", "Raid50"},
    {RAID_0, RAID_SIMPLE_VOLUME, featMorphRaid0ToSimpleVolume, false, "Raid0", "SimpleVolume"},
    {RAID_0, RAID_6, featMorphRaid0ToRaid6, false, "Raid0", "Raid6"},
    {RAID_0, RAID_60, featMorphRaid0ToRaid60, false, "Raid0", "Raid60"},
    {RAID_1, RAID_0, featMorphRaid1ToRaid0, false, "Raid1", "Raid0"},
    {RAID_1, RAID_1, featMorphRaid1ToRaid1, false, "Raid1", "Raid1"},
    {RAID_1, RAID_5, featMorphRaid1ToRaid5, false, "Raid1", "Raid5"},
    {RAID_1, RAID_5EE, featMorphRaid1ToRaid5EE, false, "Raid1", "Raid5EE"},
    {RAID_1, RAID_10, featMorphRaid1ToRaid10, false, "Raid1", "Raid10"},
    {RAID_1, RAID_50, featMorphRaid1ToRaid50, false, "Raid1", "Raid50"},
    {RAID_1, RAID_SIMPLE_VOLUME, featMorphRaid1ToSimpleVolume, true, "Raid1", "SimpleVolume"},
    {RAID_1, RAID_6, featMorphRaid1ToRaid6, false, "Raid1", "Raid6"},
    {RAID_1, RAID_60, featMorphRaid1ToRaid60, false, "Raid1", "Raid60"},
    {RAID_5, RAID_0, featMorphRaid5ToRaid0, false, "Raid5", "Raid0"},
    {RAID_5, RAID_1, featMorphRaid5ToRaid1, false, "Raid5", "Raid1"},
    {RAID_5, RAID_5, featMorphRaid5ToRaid5, false, "Raid5", "Raid5"},
    {RAID_5, RAID_5EE, featMorphRaid5ToRaid5EE, false, "Raid5", "Raid5EE"},
    {RAID_5, RAID_10, featMorphRaid5ToRaid10, false, "Raid5", "Raid10"},
    {RAID_5, RAID_50, featMorphRaid5ToRaid50, false, "Raid5", "Raid50"},
    {RAID_5, RAID_SIMPLE_VOLUME, featMorphRaid5ToSimpleVolume, false, "Raid5", "SimpleVolume"},
    {RAID_5, RAID_6, featMorphRaid5ToRaid6, false, "Raid5", "Raid6"},
    {RAID_5, RAID_60, featMorphRaid5ToRaid60, false, "Raid5", "Raid60"},
    {RAID_5, RAID_6_REED_SOLOMON, featMorphRaid5ToRaid6RS, false, "Raid5", "Raid6RS"},
    {RAID_5EE, RAID_0, featMorphRaid5EEToRaid0, false, "Raid5EE", "Raid0"},
    {RAID_5EE, RAID_1, featMorphRaid5EEToRaid1, false, "Raid5EE", "Raid1"},
    {RAID_5EE, RAID_5, featMorphRaid5EEToRaid5, false, "Raid5EE", "Raid5"},
    {RAID_5EE, RAID_5EE, featMorphRaid5EEToRaid5EE, false, "Raid5EE", "Raid5EE"},
    {RAID_5EE, RAID_10, featMorphRaid5EEToRaid10, false, "Raid5EE", "Raid10"},
    {RAID_5EE, RAID_50, featMorphRaid5EEToRaid50, false, "Raid5EE", "Raid50"},
    {RAID_5EE, RAID_SIMPLE_VOLUME, featMorphRaid5EEToSimpleVolume, false, "Raid5EE", "SimpleVolume"},
    {RAID_5EE, RAID_6, featMorphRaid5EEToRaid6, false, "Raid5EE", "Raid6"},
    {RAID_5EE, RAID_60, featMorphRaid5EEToRaid60, false, "Raid5EE", "Raid60"},
    {RAID_10, RAID_0, featMorphRaid10ToRaid0, false, "Raid10", "Raid0"},
    {RAID_10, RAID_1, featMorphRaid10ToRaid1, false, "Raid10", "Raid1"},
    {RAID_10, RAID_5, featMorphRaid10ToRaid5, false, "Raid10", "Raid5"},
    {RAID_10, RAID_5EE, featMorphRaid10ToRaid5EE, false, "Raid10", "Raid5EE"},
    {RAID_10, RAID_10, featMorphRaid10ToRaid10, false, "Raid10", "Raid10"},
    {RAID_10, RAID_50, featMorphRaid10ToRaid50, false, "Raid10", "Raid50"},
    {RAID_10, RAID_SIMPLE_VOLUME, featMorphRaid10ToSimpleVolume, false, "Raid10", "SimpleVolume"},
    {RAID_10, RAID_6, featMorphRaid10ToRaid6, false, "Raid10", "Raid6"},
    {RAID_10, RAID_60, featMorphRaid10ToRaid60, false, "Raid10", "Raid60"},
    {RAID_50, RAID_0, featMorphRaid50ToRaid0, false, "Raid50", "Raid0"},
    {RAID_50, RAID_1, featMorphRaid50ToRaid1, false, "Raid50", "Raid1"},
    {RAID_50, RAID_5, featMorphRaid50ToRaid5, false, "Raid50", "Raid5"},
    {RAID_50, RAID_5EE, featMorphRaid50ToRaid5EE, false, "Raid50", "Raid5EE"},
    {RAID_50, RAID_10, featMorphRaid50ToRaid10, false, "Raid50", "Raid10"},
    {RAID_50, RAID_50, featMorphRaid50ToRaid50, false, "Raid50", "Raid50"},
    {RAID_50, RAID_SIMPLE_VOLUME, featMorphRaid50ToSimpleVolume, false, "Raid50", "SimpleVolume"},
    {RAID_50, RAID_6, featMorphRaid50ToRaid6, false, "Raid50", "Raid6"},
    {RAID_50, RAID_60, featMorphRaid50ToRaid60, false, "Raid50", "Raid60"},
    {RAID_SIMPLE_VOLUME, RAID_0, featMorphSimpleVolumeToRaid0, false, "SimpleVolume", "Raid0"},
    {RAID_SIMPLE_VOLUME, RAID_1, featMorphSimpleVolumeToRaid1, true, "SimpleVolume", "Raid1"},
    {RAID_SIMPLE_VOLUME, RAID_5, featMorphSimpleVolumeToRaid5, false, "SimpleVolume", "Raid5"},
    {RAID_SIMPLE_VOLUME, RAID_5EE, featMorphSimpleVolumeToRaid5EE, false, "SimpleVolume", "Raid5EE"},
    {RAID_SIMPLE_VOLUME, RAID_10, featMorphSimpleVolumeToRaid10, false, "SimpleVolume", "Raid10"},
    {RAID_SIMPLE_VOLUME, RAID_50, featMorphSimpleVolumeToRaid50, false, "SimpleVolume", "Raid50"},
    {RAID_SIMPLE_VOLUME, RAID_6, featMorphSimpleVolumeToRaid6, false, "SimpleVolume", "Raid6"},
    {RAID_SIMPLE_VOLUME, RAID_60, featMorphSimpleVolumeToRaid60, false, "SimpleVolume", "Raid60"},
    {RAID_6, RAID_0, featMorphRaid6ToRaid0, false, "Raid6", "Raid0"},
    {RAID_6, RAID_1, featMorphRaid6ToRaid1, false, "Raid6", "Raid1"},
    {RAID_6, RAID_5, featMorphRaid6ToRaid5, false, "Raid6", "Raid5"},
    {RAID_6, RAID_5EE, featMorphRaid6ToRaid5EE, false, "Raid6", "Raid5EE"},
    {RAID_6, RAID_10, featMorphRaid6ToRaid10, false, "Raid6", "Raid10"},
    {RAID_6, RAID_50, featMorphRaid6ToRaid50, false, "Raid6", "Raid50"},
    {RAID_6, RAID_SIMPLE_VOLUME, featMorphRaid6ToSimpleVolume, false, "Raid6", "SimpleVolume"},
    {RAID_6, RAID_6, featMorphRaid6ToRaid6, false, "Raid6", "Raid6"},
    {RAID_6, RAID_60, featMorphRaid6ToRaid60, false, "Raid6", "Raid60"},
    {RAID_6, RAID_6_REED_SOLOMON, featMorphRaid6ToRaid6RS, false, "Raid6", "Raid6RS"},
    {RAID_60, RAID_0, featMorphRaid60ToRaid0, false, "Raid60", "Raid0"},
    {RAID_60, RAID_1, featMorphRaid60ToRaid1, false, "Raid60", "Raid1"},
    {RAID_60, RAID_5, featMorphRaid60ToRaid5, false, "Raid60", "Raid5"},
    {RAID_60, RAID_5EE, featMorphRaid60ToRaid5EE, false, "Raid60", "Raid5EE"},
    {RAID_60, RAID_10, featMorphRaid60ToRaid10, false, "Raid60", "Raid10"},
    {RAID_60, RAID_50, featMorphRaid60ToRaid50, false, "Raid60", "Raid50"},
    {RAID_60, RAID_SIMPLE_VOLUME, featMorphRaid60ToSimpleVolume, false, "Raid60", "SimpleVolume"},
    {RAID_60, RAID_6, featMorphRaid60ToRaid6, false, "Raid60", "Raid6"},
    {RAID_60, RAID_60, featMorphRaid60ToRaid60, false, "Raid60", "Raid60"},
    {RAID_6_REED_SOLOMON, RAID_5, featMorphRaid6RSToRaid5, false, "Raid6RS", "Raid5"},
    {RAID_6_REED_SOLOMON, RAID_6_REED_SOLOMON, featMorphRaid6RSToRaid6RS, false, "Raid6RS", "Raid6RS"},
};

struct Expansion {
    int level;
    int feature;
};

constexpr Expansion Expansions[] = {
    {RAID_0, featExpandRaid0},
    {RAID_1, featExpandRaid1},
    {RAID_1E, featExpandRaid1E},
    {RAID_5, featExpandRaid5},
    {RAID_5EE, featExpandRaid5EE},
    {RAID_10, featExpandRaid10},
    {RAID_50, featExpandRaid50},
    {RAID_6, featExpandRaid6},
    {RAID_60, featExpandRaid60},
    {RAID_6_REED_SOLOMON, featExpandRaid6RS},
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
