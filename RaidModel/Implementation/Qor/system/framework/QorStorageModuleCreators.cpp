/*
 * Builds the list of operation creators that the storage module receives from the layers above it.
 * Each entry comes from creatorOf, instantiated with one operation class, so this is where the
 * module's side meets the concrete classes and their headers. The list is filled in a local
 * variable and returned by value, with no state kept between calls, so each call yields a fresh
 * list with the same entries in the same order. An operation class that should reach the module
 * through this list needs both its header and a push_back here.
 */
#include "RaidModel/Implementation/Qor/system/framework/QorStorageModuleCreators.h"

#include "operations/config/drives/WriteDeviceBlink.h"
#include "operations/info/passthrough/AtaSmpPassThrough.h"
#include "operations/info/passthrough/BmicPassThrough.h"
#include "operations/info/controller/ReadArrayControllerBootableStatus.h"
#include "operations/info/controller/ReadArrayControllerInfo.h"
#include "operations/info/logical/ReadArrayInfo.h"
#include "operations/info/controller/ReadDeviceLEDInfo.h"
#include "operations/info/logical/ReadExpandRebuildInfo.h"
#include "operations/info/drives/ReadExtendedInfo.h"
#include "operations/info/logical/ReadLogicalDriveInfo.h"
#include "operations/info/drives/ReadPhysicalDriveInfo.h"
#include "operations/info/passthrough/ScsiPassThrough.h"
#include "operations/info/policy/WriteAllowedControllerDiscovery.h"
#include "operations/info/policy/WriteBusRescanType.h"
#include "operations/info/policy/WriteSetCapabilityMask.h"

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
    // The six pass-through commands from here to SendSMPCommand have no headers of their own
    // names: the SCSI, BMIC and ATA/SMP pairs come from the three pass-through headers.
    creators.push_back(creatorOf<Operations::ReadSCSICommand>());
    creators.push_back(creatorOf<Operations::WriteSCSICommand>());
    creators.push_back(creatorOf<Operations::ReadBMICCommand>());
    creators.push_back(creatorOf<Operations::WriteBMICCommand>());
    creators.push_back(creatorOf<Operations::SendATACommand>());
    creators.push_back(creatorOf<Operations::SendSMPCommand>());
    creators.push_back(creatorOf<Operations::WriteDeviceBlink>());
    return creators;
}
