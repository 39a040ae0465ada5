// The partition at a place on a drive, or the next one: from the partition
// cache, or on adapters with the configuration snapshot from its segments.
#include "fsaapi/context/FsaGeneralInfo.h"
#include "fsaapi/ctrequests/logical/CtContainerTypes.h"
#include "fsaapi/ctrequests/exchange/CtInvalidateCache.h"
#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/ctrequests/adapter/FsaQorIoConfig.h"
#include "fsaapi/devicehandles/FsaPhysicalDeviceInfoRecord.h"
#include "fsaapi/devicehandles/ScsiDeviceHandle.h"
#include "fsaapi/logical/info/CtQorIoRecordFill.h"
#include "fsaapi/logical/info/FsaContainerInfoQueries.h"
#include "fsaapi/partitions/CtPartitionCache.h"

#include <cstring>

namespace {

constexpr uint32_t NO_SLICE = 0xFFFFFFFFu;
constexpr uint32_t FIRMWARE_PASS_THROUGH = 8;

uint32_t partitionTypeOf(const FSA_PARTITION_CACHE_ELEMENT& element)
{
    const Partition& p = element.partition;
    if (FsaPceKindIsFree(element.entryKind))
        return FSA_FPT_FREE;
    if (element.entryKind == FSA_PCE_ON_DISK)
        return FSA_FPT_ON_DISK_ONLY;
    const uint32_t index = p.memberIndex();
    if (element.entryKind == FSA_PCE_NO_TABLE || (index < 32 && ((p.deadMemberMap() >> index) & 1u) != 0))
        return FSA_FPT_DEAD;
    const uint32_t state = p.stateFlags();
    if ((state & 0x1000u) != 0 || p.rebuildState() == 2)
        return FSA_FPT_REBUILD;
    if ((state & (1u << 30)) != 0)
        return FSA_FPT_STATE_BIT30;
    return (state & 1u) != 0 ? FSA_FPT_MEMBER : FSA_FPT_MEMBER_2;
}

// The address of a logical drive that owns a partition, or number -1.
tag_FSA_CONTAINER ownerOf(FSAAPI_CONTEXT* context, bool owns, uint32_t number)
{
    if (!owns)
        return tag_FSA_CONTAINER{FSA_CONTAINER_NONE, 0, 0};
    uint32_t uid = 0;
    CTGetUid(context, number, &uid);
    return tag_FSA_CONTAINER{number, uid, CtAdapterSerial(context)};
}

void describe(FSAAPI_CONTEXT* context, const FSA_PARTITION_CACHE_ELEMENT& element, FSA_PARTITION_INFO* info)
{
    const Partition& p = element.partition;
    std::memset(info, 0, sizeof *info);
    SCSI_GetStandardID(context, &info->partition.device, p.slice());
    info->partition.memberStart = p.startSector() * FSA_BLOCK_SIZE;
    info->partition.memberSize = p.sectorCount() * FSA_BLOCK_SIZE;
    info->partitionType = partitionTypeOf(element);
    const uint32_t type = p.containerType();
    info->containerType = CT_GetFsaCtrType(type);
    info->containerType2 = CT_GetFsaCtrType(p.containerType2());
    info->owner = ownerOf(context, (type >= 1 && type <= 4) || type == 6, p.containerNumber());
    info->owner2 = ownerOf(context, p.containerType2() == 1, p.containerNumber2());
    info->partitionReadOnly = p.readOnlyFlag() != 0 ? 1 : 0;
    info->isNotFirstMember = p.memberIndex() != 0 ? 1 : 0;
    info->partitionExtra = p.partitionExtra();
}

bool sameAddress(const FSA_PARTITION& a, const FSA_PARTITION& b)
{
    return a.device.bus == b.device.bus && a.device.target == b.device.target && a.device.lun == b.device.lun &&
           a.memberStart == b.memberStart && a.memberSize == b.memberSize;
}

// The first entry at or after `from` that lies on a drive; the list's size when none.
size_t nextOnDrive(const std::vector<FSA_PARTITION_CACHE_ELEMENT>& entries, size_t from)
{
    while (from < entries.size() && entries[from].partition.slice() == NO_SLICE)
        ++from;
    return from;
}

// The entry the call asks for, under the cache mutex; sets the cursor.
size_t selectEntry(FSAAPI_CONTEXT* context, FsaPartitionCache& cache, uint32_t next, const FSA_PARTITION* address)
{
    std::vector<FSA_PARTITION_CACHE_ELEMENT>& entries = cache.entries;
    if (address == nullptr)
        return nextOnDrive(entries, 0);
    if (cache.cursor >= 0 && next != 0 && sameAddress(*address, cache.lastPartition))
        return nextOnDrive(entries, static_cast<size_t>(cache.cursor) + 1);
    const uint32_t handle = SCSI_GetInternalID(context, &address->device);
    cache.cursor = -1;
    if (entries.empty())
        FsaThrow(FSA_STS_NO_SUCH_PARTITION);
    if (handle == NO_SLICE)
        return entries.size();
    // The first entry of the slice that matches: walked over the slice's
    // own entries while the index stands for the list, else over the list.
    const auto matches = [&](size_t i) {
        const Partition& p = entries[i].partition;
        return address->memberStart == 0 ||
               (p.startSector() * FSA_BLOCK_SIZE == address->memberStart && p.sectorCount() * FSA_BLOCK_SIZE == address->memberSize);
    };
    const auto chosen = [&](size_t i) { return address->memberStart != 0 && next != 0 ? nextOnDrive(entries, i + 1) : i; };
    bool indexed = false;
    const std::vector<uint32_t>* places = cache.indexedSlice(handle, indexed);
    if (indexed) {
        if (places != nullptr)
            for (uint32_t i : *places)
                if (matches(i))
                    return chosen(i);
        return entries.size();
    }
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].partition.slice() == handle && matches(i))
            return chosen(i);
    return entries.size();
}

FSA_STATUS fromCache(FSAAPI_CONTEXT* context, uint32_t next, const FSA_PARTITION* address, FSA_PARTITION_INFO* info)
{
    if (address == nullptr) {
        if (next == 0)
            return FSA_STS_BAD_PARAMETER;
        CT_InvalidateCache(context);
    }
    CT_UpdateCache(context);
    FSA_PARTITION_CACHE_ELEMENT element;
    {
        FsaPartitionCacheLock lock(context);
        FsaPartitionCache& cache = lock.cache();
        if (address == nullptr && cache.entries.empty())
            return FSA_STS_NO_SUCH_PARTITION;
        const size_t chosen = selectEntry(context, cache, next, address);
        if (chosen >= cache.entries.size())
            return FSA_STS_NO_SUCH_PARTITION;
        cache.cursor = static_cast<int32_t>(chosen);
        element = cache.entries[chosen];
    }
    if (element.entryKind == FSA_PCE_NO_START && element.partition.containerType() != FIRMWARE_PASS_THROUGH)
        return FSA_STS_NO_SUCH_PARTITION;
    describe(context, element, info);
    FsaPartitionCacheLock lock(context);
    lock.cache().lastPartition = info->partition;
    return FSA_STS_SUCCESS;
}

const FsaQorIoSegmentInfo* segmentAt(const FsaQorIoAdapterConfig& config, const FSA_PARTITION& address,
                                     const FsaQorIoPhyDevInfo** device)
{
    for (const auto& phyDev : config.m_phyDevs) {
        const FsaByteReader p = phyDev->reader();
        if (p.u32(PHYDEV_BUS) != address.device.bus || p.u32(PHYDEV_TARGET) != address.device.target ||
            p.u8(PHYDEV_LUN) != address.device.lun)
            continue;
        *device = phyDev.get();
        const uint32_t blockSize = p.u32(PHYDEV_BLOCK_SIZE);
        if (blockSize == 0)
            return nullptr;
        for (const FsaQorIoSegmentInfo* segment : phyDev->m_segments) {
            const FsaByteReader s = segment->reader();
            if (s.u64(SEGMENT_START_BLOCK) == address.memberStart / blockSize &&
                s.u64(SEGMENT_NUM_BLOCKS) == address.memberSize / blockSize)
                return segment;
        }
        return nullptr;
    }
    return nullptr;
}

FSA_STATUS fromSnapshot(FSAAPI_CONTEXT* context, uint32_t next, const FSA_PARTITION* address, FSA_PARTITION_INFO* info)
{
    if (info == nullptr)
        return FSA_STS_BAD_PARAMETER;
    const uint32_t serial = CtAdapterSerial(context);
    const FsaQorIoSegmentInfo* segment = nullptr;
    if (next == 0 && address != nullptr) {
        if (context->m_qorIoConfig == nullptr)
            FsaGetQorIoConfig(context);
        const FsaQorIoPhyDevInfo* device = nullptr;
        if (context->m_qorIoConfig != nullptr)
            segment = segmentAt(*context->m_qorIoConfig, *address, &device);
    }
    std::memset(info, 0, sizeof *info);
    if (address != nullptr)
        info->partition = *address;
    if (segment == nullptr) {
        info->partitionType = FSA_FPT_DEAD;
        info->containerType = FSA_CT_OTHER;
        info->owner = tag_FSA_CONTAINER{FSA_CONTAINER_NONE, FSA_CONTAINER_NONE, 0};
        return FSA_STS_NO_SUCH_PARTITION;
    }
    const FsaByteReader s = segment->reader();
    const uint16_t flags = s.u16(SEGMENT_FLAGS);
    info->partitionType = (flags & 0x2) != 0 ? FSA_FPT_REBUILD : (flags & 0x4) != 0 ? FSA_FPT_DEAD : FSA_FPT_MEMBER;
    if (const FsaQorIoLogDevInfo* logDev = segment->m_logDev) {
        const FsaByteReader r = logDev->reader();
        info->containerType = CT_ConvertQorIoLogDevType(r.u32(QLD_RAID_TYPE));
        info->owner = tag_FSA_CONTAINER{r.u32(QLD_CONTAINER_NUM), r.u32(QLD_UID), serial};
    } else {
        info->owner = tag_FSA_CONTAINER{FSA_CONTAINER_NONE, FSA_CONTAINER_NONE, serial};
    }
    info->isNotFirstMember = s.u16(SEGMENT_CHILD_OFFSET) != 0 ? 1 : 0;
    return FSA_STS_SUCCESS;
}

} // namespace

FSA_STATUS FsaGetFsaPartitionInfo(FSA_HANDLE handle, uint32_t next, const FSA_PARTITION* address,
                                  FSA_PARTITION_INFO* info)
{
    return FsaApiCall("FsaGetFsaPartitionInfo", handle, FsaCallNeedsOf(FsaCallKind::Read), [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (FsaHasConfigSnapshot(context->m_generalInfo))
            return fromSnapshot(context, next, address, info);
        if (info == nullptr)
            return FSA_STS_BAD_PARAMETER;
        return fromCache(context, next, address, info);
    });
}

FSA_STATUS FsaNewGetFsaPartitionInfo(FSA_HANDLE handle, uint32_t next, const FSA_PARTITION* address,
                                     FSA_PARTITION_INFO* info)
{
    return FsaApiCall("FsaNewGetFsaPartitionInfo", handle, FsaCallNeedsOf(FsaCallKind::Read), [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        return fromSnapshot(context, next, address, info);
    });
}
