#include "RaidModel/Implementation/Qor/system/QorStorageModuleCreators.h"

#include "operations/config/drives/WriteDeviceBlink.h"
#include "operations/info/AtaSmpPassThrough.h"
#include "operations/info/BmicPassThrough.h"
#include "operations/info/ReadArrayControllerBootableStatus.h"
#include "operations/info/ReadArrayControllerInfo.h"
#include "operations/info/ReadArrayInfo.h"
#include "operations/info/ReadDeviceLEDInfo.h"
#include "operations/info/ReadExpandRebuildInfo.h"
#include "operations/info/ReadExtendedInfo.h"
#include "operations/info/ReadLogicalDriveInfo.h"
#include "operations/info/ReadPhysicalDriveInfo.h"
#include "operations/info/ScsiPassThrough.h"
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
    creators.push_back(creatorOf<Operations::ReadArrayControllerBootableStatus>());
    creators.push_back(creatorOf<Operations::ReadDeviceLEDInfo>());
    creators.push_back(creatorOf<Operations::ReadExtendedInfo>());
    creators.push_back(creatorOf<Operations::ReadSCSICommand>());
    creators.push_back(creatorOf<Operations::WriteSCSICommand>());
    creators.push_back(creatorOf<Operations::ReadBMICCommand>());
    creators.push_back(creatorOf<Operations::WriteBMICCommand>());
    creators.push_back(creatorOf<Operations::SendATACommand>());
    creators.push_back(creatorOf<Operations::SendSMPCommand>());
    creators.push_back(creatorOf<Operations::WriteDeviceBlink>());
    return creators;
}
