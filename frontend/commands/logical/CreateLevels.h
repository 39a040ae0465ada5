// The RAID-level words of CREATE with the level each names and the
// controller feature each level needs, the parity cycle tables, and the
// stripe sizes a logical drive can have.
#pragma once

#include "RaidModel/Interface/records/controller/Raid6Cycles.h"

#include <cstddef>
#include <cstdint>

namespace CreateLevels {

struct LevelWord {
    const char* word;
    int level;
};

// The level a word names (without case); null for a word that names none.
const LevelWord* findLevelWord(const char* word);

// The feature a level needs: a feature index, NoFeature (never accepted)
// or AlwaysAccepted.
constexpr int NoFeature = -1;
constexpr int AlwaysAccepted = -2;
int levelFeature(int level);

using Cycle = Raid6Cycles::Cycle;

// The cycle tables of RAID 5, RAID 6 and RAID 6 Reed-Solomon.
const Cycle* raid5Cycles(size_t& count);
const Cycle* raid6Cycles(size_t& count);
const Cycle* raid6ReedSolomonCycles(size_t& count);

// True for a stripe size in KB a logical drive can have: a power of two
// from 4 to 1024.
bool isStripeSize(int32_t kb);

} // namespace CreateLevels
