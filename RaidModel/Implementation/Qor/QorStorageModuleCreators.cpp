#include "RaidModel/Implementation/Qor/QorStorageModuleCreators.h"

#include "operations/info/ReadArrayControllerInfo.h"
#include "operations/info/ReadArrayInfo.h"
#include "operations/info/ReadExpandRebuildInfo.h"
#include "operations/info/ReadLogicalDriveInfo.h"
#include "operations/info/ReadPhysicalDriveInfo.h"
#include "operations/info/WriteAllowedControllerDiscovery.h"
#include "operations/info/WriteBusRescanType.h"
#include "operations/info/WriteSetCapabilityMask.h"

Interface::StorageMod::OperationCreatorList storageModuleCreators()
{
    using Interface::StorageMod::creatorOf;
    Interface::StorageMod::OperationCreatorList creators;
    creators.push_back(creatorOf<Operations::WriteAllowedControllerDiscovery>());
    creators.push_back(creatorOf<Operations::WriteBusRescanType>());
    creators.push_back(creatorOf<Operations::WriteSetCapabilityMask>());
    creators.push_back(creatorOf<Operations::ReadArrayControllerInfo>());
    creators.push_back(creatorOf<Operations::ReadPhysicalDriveInfo>());
    creators.push_back(creatorOf<Operations::ReadArrayInfo>());
    creators.push_back(creatorOf<Operations::ReadLogicalDriveInfo>());
    creators.push_back(creatorOf<Operations::ReadExpandRebuildInfo>());
    return creators;
}
