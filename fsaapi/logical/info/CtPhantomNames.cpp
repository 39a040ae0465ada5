#include "fsaapi/logical/info/CtPhantomNames.h"

#include "fsaapi/ctrequests/adapter/CtConfigRequests.h"
#include "fsaapi/ctrequests/logical/CtContainerRecord.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/logical/info/CtQorIoRecordFill.h"
#include "fsaapi/partitions/CtPartitionCache.h"

bool CtPartitionOnDrive(const Partition& p) { return p.startSector() != 0 || p.containerType() == CT_TYPE_PASS_THROUGH; }

uint32_t CtPartitionSnapshotLink(const Partition& p) { return p.reader().u16(PARTITION_HIGH_CTR_A); }

bool CtPartitionIsMorphPhantom(const Partition& p, uint32_t container)
{
    const uint32_t destination = p.morphDestCtr();
    if (p.morphCtr() != container || destination == container)
        return false;
    return (destination == p.containerNumber() && p.containerType() != 0) ||
           (destination == p.containerNumber2() && p.containerType2() != 0);
}

bool CtPartitionOwnedBy(const Partition& p, uint32_t container)
{
    if (p.containerNumber() == container && p.memberCount() != 0)
        return true;
    if (p.containerNumber2() == container && p.memberCount2() != 0)
        return true;
    return CtPartitionSnapshotLink(p) != 0 && (p.highCtrA() == container || p.highCtrB() == container);
}

bool CtPartitionNamesContainer(const Partition& p, uint32_t container)
{
    if (p.containerNumber() == container || CtPartitionOwnedBy(p, container))
        return true;
    if ((p.mirrorCtrNumber() != 0 && p.mirrorCtrNumber() == container) ||
        (p.mirrorCtrNumber2() != 0 && p.mirrorCtrNumber2() == container))
        return true;
    return CtPartitionIsMorphPhantom(p, container);
}

uint32_t CtPartitionUid(FSAAPI_CONTEXT* context, const Partition& p, uint32_t selector)
{
    uint32_t uid = 0;
    if (CT_GetContainerUIDFromPartition(context, p.bytes, &uid, selector) != FSA_STS_SUCCESS)
        return 0;
    return uid;
}

uint32_t CtKnownContainerUid(FSAAPI_CONTEXT* context, uint32_t container)
{
    const uint32_t serial = CtAdapterSerial(context);
    // An entry of 0 is a drive whose partition the firmware gave no
    // identifier for: the drive itself is asked then.
    for (const FSA_CONTAINER_UID& entry : context->m_containerUids)
        if (entry.containerNumber == container && entry.adapterSerial == serial && entry.uniqueId != 0)
            return entry.uniqueId;
    uint32_t uid = 0;
    CTGetUid(context, container, &uid);
    return uid;
}
