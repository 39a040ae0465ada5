#include "frontend/commands/drives/TaskSteps.h"

#include "RaidModel/Interface/tree/ModelEnums.h"

#include <cstdio>

namespace TaskSteps {

bool reconfiguring(int state)
{
    return state == 4 || state == 6 || state == 9;
}

bool withoutRedundancy(int raidLevel)
{
    return raidLevel == RAID_0 || raidLevel == RAID_SPANNED_VOLUME || raidLevel == RAID_SIMPLE_VOLUME;
}

void longProcess(const char* task, const char* target)
{
    std::printf("%s of a %s is a long process.\n", task, target);
}

} // namespace TaskSteps
