#include "frontend/commands/drives/RunningTask.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/records/controller/Progress.h"

namespace Frontend {

namespace {
constexpr int InProgress = 2;
}

bool firstTaskRunning(NexlorPlugin* library, const Addr& address)
{
    ProgressCollection tasks;
    if (library->getTasks(address, tasks).ReturnCode != 0)
        return false;
    const std::vector<Progress> records = tasks.getCollection();
    return !records.empty() && records.front().getType() != 0 && records.front().getStatus() == InProgress;
}

} // namespace Frontend
