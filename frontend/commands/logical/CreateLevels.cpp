#include "frontend/commands/logical/CreateLevels.h"

#include "RaidModel/Interface/tree/ModelEnums.h"
#include "frontend/arguments/ArgumentHelpers.h"

namespace CreateLevels {

namespace {

constexpr LevelWord Words[] = {
    {"0", 0},
    {"1", 1},
    {"1E", 2},
    {"5", 5},
    {"5E", 6},
    {"5EE", 7},
    {"00", 8},
    {"10", 9},
    {"1E0", 10},
    {"50", 11},
    {"5E0", 12},
    {"Spanned_volume", 13},
    {"RAID_volume", 14},
    {"RVOLUME", 14},
    {"volume", 15},
    {"Simple_volume", 15},
    {"6", 16},
    {"60", 17},
};

struct LevelFeature {
    int level;
    int feature;
};

constexpr LevelFeature Features[] = {
    {0, featRaid0},     {1, featRaid1},   {2, featRaid1E},       {5, featRaid5},
    {7, featRaid5EE},   {9, featRaid10},  {11, featRaid50},      {13, featSpannedVolume},
    {15, AlwaysAccepted}, {16, featRaid6}, {17, featRaid60},     {18, featRaid6RS},
    {19, featRaid60RS},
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

// Counts 4 to 16 have their own cycles; 17 to 32 have none that the
// controller accepts (no data stripes).
constexpr Cycle Raid6[] = {
    {4, 4, 4},    {5, 5, 5},    {6, 6, 12},   {7, 7, 14},   {8, 8, 24},   {9, 9, 27},
    {10, 10, 40}, {11, 11, 44}, {12, 12, 60}, {13, 13, 65}, {14, 14, 70}, {15, 15, 90},
    {16, 16, 112}, {17, 0, 0},  {18, 0, 0},   {19, 0, 0},   {20, 0, 0},   {21, 0, 0},
    {22, 0, 0},   {23, 0, 0},   {24, 0, 0},   {25, 0, 0},   {26, 0, 0},   {27, 0, 0},
    {28, 0, 0},   {29, 0, 0},   {30, 0, 0},   {31, 0, 0},   {32, 0, 0},
};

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
    count = sizeof Raid6 / sizeof Raid6[0];
    return Raid6;
}

const Cycle* raid6ReedSolomonCycles(size_t& count)
{
    count = sizeof ReedSolomon.rows / sizeof ReedSolomon.rows[0];
    return ReedSolomon.rows;
}

} // namespace CreateLevels
