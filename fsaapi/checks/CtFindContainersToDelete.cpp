// The logical drives lost, and those that survive, when some drives go away.
#include "fsaapi/checks/CheckStatuses.h"
#include "fsaapi/checks/CtDeadPartitions.h"
#include "fsaapi/checks/CtPartitionsAtPlace.h"
#include "fsaapi/ctrequests/adapter/CtConfigRequests.h"
#include "fsaapi/ctrequests/logical/CtContainerRecord.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/devicehandles/ScsiDeviceHandle.h"
#include "fsaapi/partitions/CtPartitionCache.h"

#include <algorithm>
#include <bitset>
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr unsigned STATE_DEGRADED_BIT = 6;

bool isParity(uint32_t type) { return type == CT_TYPE_RAID5 || type == CT_TYPE_RAID5_VARIANT; }

// The UID of one owner of the partition; 0 when the firmware gives none.
uint32_t ownerUid(FSAAPI_CONTEXT* context, const Partition& partition, uint32_t selector)
{
    uint32_t uid = 0;
    if (CT_GetContainerUIDFromPartition(context, partition.bytes, &uid, selector) != FSA_STS_SUCCESS)
        uid = 0;
    return uid;
}

uint32_t snapshotUid(FSAAPI_CONTEXT* context, uint32_t container)
{
    uint32_t uid = 0;
    CTGetUid(context, container, &uid);
    return uid;
}

// The members the logical drive had lost before: the dead members other
// than this partition, or one for a degraded redundant drive.
void countEarlierLosses(const Partition& partition, FIND_CT_TO_DELETE_STRUCT& entry)
{
    const uint32_t member = partition.memberIndex();
    uint32_t others = partition.deadMemberMap();
    if (member < 32)
        others &= ~(1u << member);
    entry.lostCount = static_cast<uint32_t>(std::bitset<32>(others).count());
    if (entry.lostCount != 0)
        entry.degraded = 1;
    if (entry.lostCount != 0 || ((partition.stateFlags() >> STATE_DEGRADED_BIT) & 1u) == 0)
        return;
    entry.degraded = 1;
    const uint32_t type = partition.containerType();
    if (isParity(type) || type == CT_TYPE_RAID6 || (CtIsMirrorType(type) && (partition.deadMemberMap() & 1u) != 0))
        entry.lostCount = 1;
}

// How many members the logical drive can lose and still run; -1: any.
int64_t lossesTolerated(uint32_t type)
{
    switch (type) {
    case CT_TYPE_VOLUME:
    case CT_TYPE_STRIPE:
    case CT_TYPE_PASS_THROUGH:
        return 0;
    case CT_TYPE_MIRROR:
    case CT_TYPE_MIRROR_VARIANT:
    case CT_TYPE_RAID5:
    case CT_TYPE_RAID5_VARIANT:
        return 1;
    case CT_TYPE_RAID6:
        // Two parity members: the drive runs with two of them gone.
        return 2;
    default:
        return -1;
    }
}

void decideSurvival(FIND_CT_TO_DELETE_STRUCT& entry)
{
    const int64_t tolerated = lossesTolerated(entry.containerType);
    if (tolerated >= 0 && entry.lostCount > tolerated)
        entry.survives = 0;
}

bool sameDrive(const FIND_CT_TO_DELETE_STRUCT& a, const FIND_CT_TO_DELETE_STRUCT& b)
{
    return a.containerNumber == b.containerNumber && a.ownerSerial == b.ownerSerial;
}

// Later entries of the same logical drive are folded into the first one:
// when one of them is lost, the drive is.
void mergeDuplicates(std::vector<FIND_CT_TO_DELETE_STRUCT>& list)
{
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].handled != 0)
            continue;
        for (size_t j = i + 1; j < list.size(); ++j) {
            if (list[j].handled != 0 || !sameDrive(list[i], list[j]))
                continue;
            list[j].handled = 1;
            if (list[j].survives == 0)
                list[i].survives = 0;
        }
    }
}

// One of the caller's out lists: cleared first, filled only when every
// drive fits.
struct OutList {
    tag_FSA_CONTAINER* array;
    uint32_t* count;
    uint32_t size;

    uint32_t room() const { return size / sizeof(tag_FSA_CONTAINER); }
    void clear() const
    {
        if (array != nullptr)
            std::memset(array, 0, size);
        if (count != nullptr)
            *count = 0;
    }
    void fill(const std::vector<tag_FSA_CONTAINER>& drives) const
    {
        std::copy(drives.begin(), drives.end(), array);
        *count = static_cast<uint32_t>(drives.size());
    }
};

tag_FSA_CONTAINER address(const FIND_CT_TO_DELETE_STRUCT& entry)
{
    return tag_FSA_CONTAINER{entry.containerNumber, entry.uid, entry.ownerSerial};
}

} // namespace

FSA_STATUS CT_AddToFindList(FSAAPI_CONTEXT* context, FIND_CT_TO_DELETE_STRUCT* list, uint32_t* count,
                            uint32_t capacity, const FSA_PARTITION_CACHE_ELEMENT* element)
{
    FsaApiEntryExit trace("CT_AddToFindList");
    if (list == nullptr || count == nullptr || element == nullptr)
        FsaThrow(FSA_STS_BAD_PARAMETER);
    const Partition& partition = element->partition;
    const uint32_t number = partition.containerNumber();
    const uint32_t serial = partition.ownerSerial();

    FIND_CT_TO_DELETE_STRUCT* entry = std::find_if(list, list + *count, [&](const FIND_CT_TO_DELETE_STRUCT& e) {
        return e.containerNumber == number && e.ownerSerial == serial;
    });
    if (entry == list + *count) {
        if (*count >= capacity)
            FsaThrow(FSA_STS_FAILURE);
        std::memset(entry, 0, sizeof *entry);
        ++*count;
        countEarlierLosses(partition, *entry);
    }

    entry->containerNumber = number;
    entry->survives = partition.live() ? 1 : 0;
    entry->uid = ownerUid(context, partition, 0);
    entry->lostCount += 1;
    entry->ownerSerial = serial;
    entry->containerType = partition.containerType();
    if (partition.containerType2() != 0) {
        entry->hasSecondOwner = 1;
        entry->secondOwner = {partition.containerNumber2(), ownerUid(context, partition, 1), serial};
    }
    if (partition.morphCtr() != partition.morphDestCtr()) {
        entry->hasMorph = 1;
        entry->morph = {partition.morphCtr(), ownerUid(context, partition, 2), serial};
    }
    if (partition.highCtrA() != partition.highCtrB()) {
        entry->hasSnapshotLink = 1;
        entry->snapshotLinkB = {partition.highCtrB(), snapshotUid(context, partition.highCtrB()), serial};
        entry->hasSnapshotLinkA = 1;
        entry->snapshotLinkA = {partition.highCtrA(), snapshotUid(context, partition.highCtrA()), serial};
        const uint32_t owner = entry->hasSecondOwner != 0 ? entry->secondOwner.containerNumber : number;
        entry->isLowB = owner == partition.lowCtrB() ? 1 : 0;
    }
    return FSA_STS_SUCCESS;
}

FSA_STATUS CT_FindContainersToDeleteByDisk(FSAAPI_CONTEXT* context, const FSA_STORAGE_DEVICE* devices,
                                           uint32_t deviceCount, tag_FSA_CONTAINER* toDelete,
                                           uint32_t* toDeleteCount, uint32_t toDeleteSize,
                                           tag_FSA_CONTAINER* survivors, uint32_t* survivorCount,
                                           uint32_t survivorSize)
{
    FsaApiEntryExit trace("CT_FindContainersToDeleteByDisk");
    const OutList deleteList{toDelete, toDeleteCount, toDeleteSize};
    const OutList surviveList{survivors, survivorCount, survivorSize};
    if (context == nullptr || (devices == nullptr && deviceCount != 0) || toDeleteCount == nullptr ||
        survivorCount == nullptr || (toDelete == nullptr && toDeleteSize != 0) ||
        (survivors == nullptr && survivorSize != 0))
        FsaThrow(FSA_STS_BAD_PARAMETER);

    deleteList.clear();
    surviveList.clear();
    CT_UpdateCache(context);
    if (deviceCount == 0)
        return FSA_STS_SUCCESS;

    std::vector<uint32_t> handles;
    for (uint32_t i = 0; i < deviceCount; ++i)
        handles.push_back(SCSI_GetInternalID(context, &devices[i]));
    const uint32_t adapterSerial = devices[0].adapterSerial;

    std::vector<FIND_CT_TO_DELETE_STRUCT> list;
    {
        FsaPartitionCacheLock lock(context);
        // The entries taken are copied: the identifier lookups below may
        // rebuild a cache that went stale meanwhile.
        std::vector<FSA_PARTITION_CACHE_ELEMENT> taken;
        uint64_t room = uint64_t{CT_FIND_LIST_ENTRIES_PER_DRIVE} * deviceCount;
        try {
            for (const FSA_PARTITION_CACHE_ELEMENT& element : lock.entries()) {
                const Partition& partition = element.partition;
                const bool onGivenDrive = std::any_of(handles.begin(), handles.end(), [&](uint32_t handle) {
                    return CtEntryOnDrive(element, handle);
                });
                if (!onGivenDrive || partition.ownerSerial() != adapterSerial || CT_IsConflictingPartition(context, &element))
                    continue;
                taken.push_back(element);
            }
            // Every entry taken adds at most one logical drive: a list at
            // least that long never overflows, whatever a drive carries.
            room = std::max<uint64_t>(room, taken.size());
            list.assign(static_cast<size_t>(room), FIND_CT_TO_DELETE_STRUCT{});
        } catch (const std::bad_alloc&) {
            FsaThrow(FSA_STS_OUT_OF_MEMORY);
        }
        uint32_t used = 0;
        for (const FSA_PARTITION_CACHE_ELEMENT& element : taken)
            CT_AddToFindList(context, list.data(), &used, static_cast<uint32_t>(list.size()), &element);
        list.resize(used);
        for (FIND_CT_TO_DELETE_STRUCT& entry : list) {
            decideSurvival(entry);
            CT_CheckForHigherUpContainers(context, &entry);
        }
    }
    mergeDuplicates(list);

    std::vector<tag_FSA_CONTAINER> lost;
    std::vector<tag_FSA_CONTAINER> kept;
    for (FIND_CT_TO_DELETE_STRUCT& entry : list) {
        if (entry.handled == 0 && entry.survives == 0) {
            lost.push_back(address(entry));
            entry.handled = 1;
        }
    }
    for (const FIND_CT_TO_DELETE_STRUCT& entry : list) {
        if (entry.handled == 0)
            kept.push_back(address(entry));
    }
    // A list that cannot hold every drive would hide a drive about to be
    // lost: refused, with both lists left empty.
    if (lost.size() > deleteList.room() || kept.size() > surviveList.room())
        FsaThrow(FSA_STS_BAD_PARAMETER);
    deleteList.fill(lost);
    surviveList.fill(kept);
    return FSA_STS_SUCCESS;
}
