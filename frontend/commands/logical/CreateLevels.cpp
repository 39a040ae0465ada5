#include "frontend/commands/logical/CreateLevels.h"

#include "RaidModel/Interface/tree/ModelEnums.h"
#include "frontend/arguments/ArgumentHelpers.h"

namespace CreateLevels {

namespace {

constexpr LevelWord Words[] = {
    {"0", RAID_0},
    {"1", RAID_1},
    {"1E", RAID_1E},
    {"5", RAID_5},
    {"5E", RAID_5E},
    {"5EE", RAID_5EE},
    {"00", RAID_00},
    {"10", RAID_10},
    {"1E0", RAID_1E0},
    {"50", RAID_50},
    {"5E0", RAID_5E0},
    {"Spanned_volume", RAID_SPANNED_VOLUME},
    {"RAID_volume", RAID_RAID_VOLUME},
    {"RVOLUME", RAID_RAID_VOLUME},
    {"volume", RAID_SIMPLE_VOLUME},
    {"Simple_volume", RAID_SIMPLE_VOLUME},
    {"6", RAID_6},
    {"60", RAID_60},
};

struct LevelFeature {
    int level;
    int feature;
};

constexpr LevelFeature Features[] = {
    {RAID_0, featRaid0}, {RAID_1, featRaid1}, {RAID_1E, featRaid1E},
    {RAID_5, featRaid5}, {RAID_5EE, featRaid5EE}, {RAID_10, featRaid10},
    {RAID_50, featRaid50}, {RAID_SPANNED_VOLUME, featSpannedVolume}, {RAID_SIMPLE_VOLUME, AlwaysAccepted},
    {RAID_6, featRaid6}, {RAID_60, featRaid60}, {RAID_6_REED_SOLOMON, featRaid6RS},
    {RAID_60_REED_SOLOMON, featRaid60RS},
};

template <unsigned First, unsigned Last, unsigned Parity>
struct Rows {
    Cycle rows[Last - First + 1];
    constexpr Rows() : rows()
    {
        for (unsigned count = First; count <= Last; ++count)
            rows[count - First] = Cycle{count, Parity, count - Parity};
    }
};

constexpr Rows<3, 32, 1> Raid5;
constexpr Rows<4, 32, 2> ReedSolomon;

} // namespace

const LevelWord* findLevelWord(const char* word)
{
    for (const LevelWord& row : Words)
        if (word != nullptr && sameWord(word, row.word))
            return &row;
    return nullptr;
}

int levelFeature(int level)
{
    for (const LevelFeature& row : Features)
        if (row.level == level)
            return row.feature;
    return NoFeature;
}

const Cycle* raid5Cycles(size_t& count)
{
    count = sizeof Raid5.rows / sizeof Raid5.rows[0];
    return Raid5.rows;
}

const Cycle* raid6Cycles(size_t& count)
{
    return Raid6Cycles::table(count);
}

const Cycle* raid6ReedSolomonCycles(size_t& count)
{
    count = sizeof ReedSolomon.rows / sizeof ReedSolomon.rows[0];
    return ReedSolomon.rows;
}

bool isStripeSize(int32_t kb)
{
    for (int allowed : {4, 8, 16, 32, 64, 128, 256, 512, 1024})
        if (kb == allowed)
            return true;
    return false;
}

} // namespace CreateLevels
