// The controller features that allow a logical drive to change shape: one
// per pair of source and target RAID level for a migration, one per source
// level for a capacity expansion. Levels are EnumRaidLevel values.
#pragma once

#include "RaidModel/Interface/tree/ModelEnums.h"

#include <cstddef>

namespace ModifyTables {

struct Morph {
    int source;
    int target;
    FeatureEnum feature; // the flag that allows the migration
    bool fixedMembers; // the migration keeps the drive's members
    const char* sourceWord;
    const char* targetWord;
};

// The row of a pair of levels; null when the pair has none.
const Morph* findMorph(int source, int target);
const Morph* morphRows(size_t& count);

// The flag that allows a logical drive of `level` to grow; -1 for a level
// that has none.
int expansionFeature(int level);

} // namespace ModifyTables
