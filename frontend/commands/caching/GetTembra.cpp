#include "frontend/commands/caching/GetTembra.h"

#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/tree/ObjectsBelow.h"

namespace {

constexpr int StateOptimal = 2;
constexpr int SubStateImpacted = 7;

bool redundantLevel(int level)
{
    return level == RAID_1 || level == RAID_1E || level == RAID_5;
}

} // namespace

LogicalDrive* GetTembra(Adapter* controller)
{
    if (controller == nullptr)
        return nullptr;
    for (LogicalDrive* drive : Listing::below<LogicalDrive>(controller, "LogicalDrive", true))
        if (drive->isTembra)
            return drive;
    return nullptr;
}

int TembraWBCValidation(Adapter* controller)
{
    if (featureOf(controller, featTB3Supported) < 1)
        return 4;
    const LogicalDrive* cache = GetTembra(controller);
    if (cache == nullptr || cache->getAddr().getLogicalDriveID() == 0)
        return 0;
    if (!redundantLevel(static_cast<int>(cache->getRaidLevel())))
        return 3;
    if (cache->getState() == StateOptimal && cache->getSubState() != SubStateImpacted)
        return 1;
    return 2;
}
