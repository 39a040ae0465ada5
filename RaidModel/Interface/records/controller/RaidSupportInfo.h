// One RAID level a controller supports, with its member and stripe limits
// and the levels a logical drive of that level can migrate to.
#pragma once

#include "RaidModel/Interface/tree/ModelEnums.h"

#include <cstdint>
#include <vector>

struct RaidSupportInfo {
    EnumRaidLevel raidLevel = RAID_LEVEL_NONE;
    int minStripeSize = 1;
    int maxStripeSize = 1;
    uint64_t minMembers = 0;
    uint64_t maxMembers = 0;
    // The most dedicated spares per logical drive of this level.
    uint64_t maxDedicatedSpares = 0;
    std::vector<EnumRaidLevel> migrationLevels;
};
