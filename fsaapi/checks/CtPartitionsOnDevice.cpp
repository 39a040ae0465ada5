#include "fsaapi/checks/CtPartitionsOnDevice.h"

#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/devicehandles/ScsiDeviceHandle.h"
#include "fsaapi/partitions/CtPartitionCache.h"

uint32_t CT_GetNumberOfPartitionsAlreadyOnDevice(FSAAPI_CONTEXT* context, const FSA_SCSI_DEVICE* device)
{
    FsaApiEntryExit trace("CT_GetNumberOfPartitionsAlreadyOnDevice");
    if (context == nullptr || device == nullptr)
        return 0;
    const uint32_t handle = FsaApiGetDevtFromBLT(context, device->bus, device->target, device->lun);
    CT_UpdateCache(context);
    const uint32_t serial = context->m_generalInfo.adapterSerial[0];

    uint32_t count = 0;
    uint32_t linked = 0;
    FsaPartitionCacheLock lock(context);
    for (const FSA_PARTITION_CACHE_ELEMENT& element : lock.entries()) {
        const Partition& partition = element.partition;
        if (partition.ownerSerial() != serial || partition.slice() != handle || partition.startSector() == 0)
            continue;
        ++count;
        if (partition.morphLinkBCtr() != 0)
            ++linked;
    }
    // The linked partitions stand for one; with none there is nothing to fold.
    return linked == 0 ? count : count + 1 - linked;
}
