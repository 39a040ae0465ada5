/*
 * Keeps a context's sorted partition list, with the table of logical drive identifiers derived
 * from it, and answers lookups on both the list and the adapter. CT_UpdateCache rebuilds the two
 * together when m_cacheValid is zero, taking the API hold first and the cache mutex second. Walks
 * over the cached entries hold FsaPartitionCacheLock for their whole length. Failures travel as
 * thrown FSA_STATUS values, which some of the lookups turn into a plain result.
 */
#include "fsaapi/partitions/CtPartitionCache.h"

#include "fsaapi/partitions/CtDeletionEntry.h"
#include "fsaapi/ctrequests/adapter/CtConfigRequests.h"
#include "fsaapi/ctrequests/logical/CtContainerRecord.h"
#include "fsaapi/ctrequests/exchange/CtInvalidateCache.h"
#include "fsaapi/partitions/CtPartitionRead.h"
#include "fsaapi/ctrequests/adapter/CtSoftwareSector.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/base/sync/FaosMutex.h"
#include "fsaapi/partitions/CtSortedPartitionList.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace {

// Passed to CT_GetContainerUIDFromPartition to choose which of a partition's logical drives the
// identifier is wanted for.
enum : uint32_t {
    UID_SELECTOR_FIRST_OWNER = 0,
    UID_SELECTOR_SECOND_OWNER = 1,
    UID_SELECTOR_HIGHER_LEVEL = 2,
};

// Holds one OS mutex for a scope.
class MutexHold {
public:
    explicit MutexHold(CMutexHandle* mutex) : mutex_(mutex)
    {
        // A null mutex means there is nothing to hold; the destructor makes the same test, so the
        // two stay paired.
        if (mutex_ != nullptr)
            faos_WaitForAndGetMutex(mutex_);
    }
    ~MutexHold()
    {
        if (mutex_ != nullptr)
            faos_ReleaseMutex(mutex_);
    }
    // A copy would release the same mutex a second time.
    MutexHold(const MutexHold&) = delete;
    MutexHold& operator=(const MutexHold&) = delete;

private:
    CMutexHandle* mutex_;
};

void appendUid(FSAAPI_CONTEXT* context, const FSA_CONTAINER_UID& entry)
{
    // The callers here catch FSA_STATUS, so a failed allocation has to be turned into one to reach
    // them.
    try {
        context->m_containerUids.push_back(entry);
    } catch (const std::bad_alloc&) {
        FsaThrow(FSA_STS_OUT_OF_MEMORY);
    }
}

// The identifier of every logical drive that owns a live partition of the
// list, asked once per drive and owning adapter.
void rebuildContainerUids(FSAAPI_CONTEXT* context, const std::vector<FSA_PARTITION_CACHE_ELEMENT>& entries)
{
    // Held from the clearing to the last entry, so that another holder of this mutex does not meet
    // a half-filled table.
    MutexHold hold(context->m_containerUidMutex);
    context->m_containerUids.clear();
    for (const FSA_PARTITION_CACHE_ELEMENT& element : entries) {
        const Partition& partition = element.partition;
        if ((partition.containerType() == 0 && partition.containerType2() == 0) || !partition.live())
            continue;
        struct Owner {
            uint32_t number;
            uint32_t selector;
        } owners[2] = {{partition.containerNumber(), UID_SELECTOR_FIRST_OWNER},
                       {partition.containerNumber2(), UID_SELECTOR_SECOND_OWNER}};
        // The second owner is looked at only when its type is set.
        const size_t ownerCount = partition.containerType2() != 0 ? 2 : 1;
        for (size_t i = 0; i < ownerCount; ++i) {
            const Owner& owner = owners[i];
            // The number alone does not identify a drive, since two adapters can both have a drive
            // 3: those give two entries, while two partitions of drive 3 on one adapter give one.
            const bool known = std::any_of(context->m_containerUids.begin(), context->m_containerUids.end(),
                                           [&](const FSA_CONTAINER_UID& e) {
                                               return e.containerNumber == owner.number &&
                                                      e.adapterSerial == partition.ownerSerial();
                                           });
            if (known)
                continue;
            // A failed request is recorded as identifier 0, so the drive still has its entry and
            // its other partitions do not repeat the request.
            uint32_t uid = 0;
            if (CT_GetContainerUIDFromPartition(context, partition.bytes, &uid, owner.selector) != FSA_STS_SUCCESS)
                uid = 0;
            appendUid(context, {owner.number, uid, partition.ownerSerial()});
        }
    }
}

// The serial number of the context's own adapter, from its handle table.
bool ownSerial(const FSAAPI_CONTEXT* context, uint32_t& serial)
{
    // The count is capped at the table's capacity, so the walk stays inside the array.
    const uint32_t count = std::min<uint32_t>(context->m_handleTableCount, FSAAPI_CONTEXT::HandleTableCapacity);
    for (uint32_t i = 0; i < count; ++i) {
        if (context->m_handleTable[i].handle == context->m_hAdapter) {
            serial = context->m_handleTable[i].serial0;
            return true;
        }
    }
    return false;
}

// Which identifier of cached partition `p` names logical drive `n`: its
// own drive's (selector 0), or that of the morph or snapshot drive above
// it (selector 2); false when the partition has nothing to do with `n`.
bool uidSelectorFor(const Partition& p, uint32_t n, uint32_t& selector)
{
    // Tested first, so a partition that belongs to the drive directly is not treated as lying
    // below it.
    if (p.containerNumber() == n) {
        selector = UID_SELECTOR_FIRST_OWNER;
        return true;
    }
    // Equal numbers in a pair count as no relation. For a partition of drive 2 with lowCtrA 1,
    // lowCtrB 2 and highCtrB 7, asking for drive 7 matches through the B side and gives selector
    // 2.
    const bool morph = p.morphCtr() != p.morphDestCtr() && p.morphCtr() == n;
    const bool linked = p.lowCtrA() != p.lowCtrB() && ((p.highCtrB() == n && p.containerNumber() == p.lowCtrB()) ||
                                                       (p.highCtrA() == n && p.containerNumber() == p.lowCtrA()));
    if (morph || linked) {
        selector = UID_SELECTOR_HIGHER_LEVEL;
        return true;
    }
    return false;
}

// Finds a partition that stands for the logical drive by following its first member. `nested` is 0
// for the drive asked about and 1 for a drive below it. The output may have been written even when
// the result is a failure.
FSA_STATUS partitionForContainer(FSAAPI_CONTEXT* context, uint32_t container, uint32_t nested, Partition* partition)
{
    cttype record;
    uint32_t type = 0;
    if (!CT_GetContainer(context, container, &record, &type))
        return FSA_STS_CONTAINER_NOT_FOUND;
    // A member value of 0 is an empty slot; the loop stops at the first other value.
    uint32_t member = 0;
    for (uint32_t i = 0; i < CT_CONTAINER_MAX_MEMBERS && member == 0; ++i)
        member = record.member(i);
    if (member == 0)
        return FSA_STS_CONTAINER_WITHOUT_PARTITIONS;
    CT_GetPartitionInMemory(context, member, partition);
    // A start sector of 0 is accepted only for a pass-through drive; otherwise the slice is read
    // as the number of an underlying logical drive.
    if (partition->startSector() != 0 || partition->containerType() == CT_TYPE_PASS_THROUGH)
        return FSA_STS_SUCCESS;
    // Stops the descent after one level, so records that refer to each other cannot recurse
    // without end.
    if (nested != 0)
        return FSA_STS_NO_PARTITION_WITH_SPACE;
    // A drive built on other logical drives: one of theirs.
    return partitionForContainer(context, partition->slice(), 1, partition);
}

} // namespace

FsaPartitionCache& CT_GetPartitionCache(FSAAPI_CONTEXT* context)
{
    if (context == nullptr)
        FsaThrow(FSA_STS_BAD_PARAMETER);
    // The cache is created on first use and then stays with the context, so asking for it can
    // allocate and throw.
    if (!context->m_partitionCache) {
        try {
            context->m_partitionCache = std::make_shared<FsaPartitionCache>();
        } catch (const std::bad_alloc&) {
            FsaThrow(FSA_STS_OUT_OF_MEMORY);
        }
    }
    return *context->m_partitionCache;
}

CMutexHandle* CT_GetPartitionCacheMutex(FSAAPI_CONTEXT* context) { return CT_GetPartitionCache(context).mutex; }

FsaPartitionCacheLock::FsaPartitionCacheLock(FSAAPI_CONTEXT* context)
    : cache_(&CT_GetPartitionCache(context)), held_(false)
{
    // Without a mutex the object still gives access to the cache, but held_ stays false and
    // nothing is released later.
    if (cache_->mutex != nullptr) {
        faos_WaitForAndGetMutex(cache_->mutex);
        held_ = true;
    }
}

FsaPartitionCacheLock::~FsaPartitionCacheLock() { release(); }

void FsaPartitionCacheLock::release()
{
    // Makes a second release harmless: a caller may let go early, and the destructor then does
    // nothing.
    if (!held_)
        return;
    held_ = false;
    faos_ReleaseMutex(cache_->mutex);
}

void CT_RefreshCache(FSAAPI_CONTEXT* context)
{
    // Without this step a cache that is still valid would make the update return at once with the
    // old list.
    CT_InvalidateCache(context);
    CT_UpdateCache(context);
}

uint32_t CT_UpdateCache(FSAAPI_CONTEXT* context)
{
    FsaApiEntryExit trace("CT_UpdateCache");
    if (context == nullptr)
        FsaThrow(FSA_STS_BAD_PARAMETER);
    // Only the outermost call of the context frees its per-call buffer: a
    // call that refreshes the cache on its way may still be using it.
    const bool outermost = context->m_busy == 0;
    // Declared before the two holds, so it is destroyed after them: the buffer is freed once both
    // are let go, also when the rebuild throws.
    struct ScratchRelease {
        FSAAPI_CONTEXT* context;
        bool release;
        ~ScratchRelease()
        {
            if (release)
                context->releaseScratch();
        }
    } scratch{context, outermost};
    FsaApiMutexHold api(context);
    FsaPartitionCacheLock lock(context);
    // Tested under the lock, so a thread that waited while another rebuilt the cache finds it
    // valid and does not build it again.
    if (context->m_cacheValid != 0)
        return 1;
    FsaPartitionCache& cache = lock.cache();
    // The old list gives up its memory before the new one is built, so the two need not exist side
    // by side.
    cache.entries.clear();
    cache.entries.shrink_to_fit();
    // Stays 0 while the list is built; if the build throws, the next call starts again instead of
    // using an empty list.
    context->m_cacheValid = 0;
    cache.cursor = -1;
    cache.entries = CtBuildSortedPartitionList(context, 0);
    // Works on the finished list, so it has to follow the assignment and be repeated whenever the
    // entries are replaced.
    cache.indexSlices();
    context->m_cacheValid = 1;
    rebuildContainerUids(context, cache.entries);
    return 1;
}

FSA_STATUS FsaForcePartitionCacheUpdate(FSA_HANDLE handle)
{
    return FsaApiCall("FsaForcePartitionCacheUpdate", handle, FsaCallNeedsOf(FsaCallKind::Read),
                      [](FSAAPI_CONTEXT* context) -> FSA_STATUS {
                          CT_RefreshCache(context);
                          return FSA_STS_SUCCESS;
                      });
}

// Asks the adapter for the drive's serial number first and falls back on the cached partitions.
// Returns 1 when an identifier was found, otherwise 0 with the output set to 0.
uint32_t CTGetUid(FSAAPI_CONTEXT* context, uint32_t container, uint32_t* uid)
{
    FsaApiEntryExit trace("CTGetUid");
    // Gives the result a place to go when the caller passes no pointer and only wants to know
    // whether the drive has an identifier.
    uint32_t local = 0;
    uint32_t& out = uid != nullptr ? *uid : local;
    out = 0;
    uint32_t serialNumber = 0;
    if (CT_GetContainerSerialNumber(context->m_hAdapter, container, &serialNumber) == FSA_STS_SUCCESS) {
        out = serialNumber;
        return 1;
    }
    // The cache can hold partitions of other adapters whose drives carry the same numbers, so
    // matches are limited to this adapter's serial.
    uint32_t adapterSerial = 0;
    if (!ownSerial(context, adapterSerial))
        return 0;
    // The answer is found or not: a cache that cannot be read finds none
    // (callers include the event thread, which has no one to raise to).
    try {
        // Comes before the lock, because the update takes the API hold ahead of the cache mutex;
        // locking first would reverse that order.
        CT_UpdateCache(context);
        FsaPartitionCacheLock lock(context);
        for (const FSA_PARTITION_CACHE_ELEMENT& element : lock.entries()) {
            const Partition& partition = element.partition;
            uint32_t selector = 0;
            if (FsaPceKindIsFree(element.entryKind) || partition.ownerSerial() != adapterSerial ||
                !uidSelectorFor(partition, container, selector))
                continue;
            uint32_t found = 0;
            // The first partition that matches decides: if its request fails, the search ends
            // without trying later ones.
            if (CT_GetContainerUIDFromPartition(context, partition.bytes, &found, selector) != FSA_STS_SUCCESS)
                return 0;
            out = found;
            return 1;
        }
    } catch (FSA_STATUS status) {
        trace.logToFileV("no identifier for container %u: status %d", container, status);
    }
    return 0;
}

FSA_STATUS CT_GetPartitionForContainer(FSAAPI_CONTEXT* context, uint32_t container, uint32_t nested,
                                       Partition* partition, FSA_THROW_MODE mode)
{
    FsaApiEntryExit trace("CT_GetPartitionForContainer");
    FSA_STATUS status = FSA_STS_SUCCESS;
    try {
        if (partition == nullptr)
            FsaThrow(FSA_STS_BAD_PARAMETER);
        // A returned failure and a thrown one end up in the same variable, so `mode` alone decides
        // how the caller learns of either.
        status = partitionForContainer(context, container, nested, partition);
    } catch (FSA_STATUS raised) {
        status = raised;
    }
    if (status != FSA_STS_SUCCESS && mode == FSA_THROW_ON_FAILURE)
        FsaThrow(status);
    return status;
}

// Gives 0 whenever the question cannot be answered: the option is not supported, the sector cannot
// be read, or its tag does not match.
uint32_t CT_IsCandidateSpare(FSAAPI_CONTEXT* context, uint32_t deviceHandle)
{
    FsaApiEntryExit trace("CT_IsCandidateSpare");
    if (!FsaBit(context->m_generalInfo.fsaSupportedOptions2, FSA_OPT2_SW_METADATA))
        return 0;
    FSAAPI_SW_METADATA sector = {};
    try {
        CT_ReadSWSector(context, deviceHandle, &sector);
    } catch (FSA_STATUS) {
        return 0;
    }
    // The spare field has meaning only behind the right tag; other content at that place could
    // hold any value there.
    if (std::memcmp(sector.kindTag, FSA_SW_METADATA_TAG, sizeof sector.kindTag) != 0)
        return 0;
    return sector.candidateSpare;
}

// Replaces the entry's number and identifier with those of the drive above it; its other fields
// stay as they are.
void CT_CheckForHigherUpContainers(FSAAPI_CONTEXT* /*context*/, FIND_CT_TO_DELETE_STRUCT* entry)
{
    if (entry == nullptr)
        return;
    auto take = [entry](const tag_FSA_CONTAINER& higher) {
        entry->containerNumber = higher.containerNumber;
        entry->uid = higher.uniqueId;
    };
    // The order is the precedence, as each later step overwrites the earlier one. With second
    // owner 4, morph 6 and no snapshot link the entry ends as drive 6; a snapshot link would
    // replace that too.
    if (entry->hasSecondOwner != 0)
        take(entry->secondOwner);
    if (entry->hasMorph != 0)
        take(entry->morph);
    if (entry->hasSnapshotLink != 0)
        take(entry->isLowB != 0 ? entry->snapshotLinkB : entry->snapshotLinkA);
}

bool DoPartitionContainerNumbersMatch(const Partition* a, const Partition* b)
{
    if (a == nullptr || b == nullptr)
        return false;
    // A number counts only when its owner type is valid; otherwise an unused field holding 0 would
    // match drive 0. Partitions owned by drives 1 and 4 and by drive 4 alone match on 4, and a
    // partition without a valid owner matches nothing.
    auto numbers = [](const Partition* p, uint32_t (&out)[2]) {
        size_t n = 0;
        if (FsaPartitionOwnerTypeValid(p->containerType()))
            out[n++] = p->containerNumber();
        if (FsaPartitionOwnerTypeValid(p->containerType2()))
            out[n++] = p->containerNumber2();
        return n;
    };
    uint32_t ofA[2] = {}, ofB[2] = {};
    const size_t countA = numbers(a, ofA), countB = numbers(b, ofB);
    for (size_t i = 0; i < countA; ++i)
        for (size_t j = 0; j < countB; ++j)
            if (ofA[i] == ofB[j])
                return true;
    return false;
}

// Tells whether a partition that is not live claims a logical drive number that a live cached
// partition also carries. It uses the cache as it stands and does not refresh it.
bool CT_IsConflictingPartition(FSAAPI_CONTEXT* context, const FSA_PARTITION_CACHE_ELEMENT* element)
{
    // The test for an existing cache comes before the lock, whose constructor would otherwise
    // create an empty one.
    if (context == nullptr || element == nullptr || FsaPceKindNeverConflicts(element->entryKind) ||
        element->partition.live() || !context->m_partitionCache)
        return false;
    FsaPartitionCacheLock lock(context);
    for (const FSA_PARTITION_CACHE_ELEMENT& cached : lock.entries()) {
        if (FsaPceKindNeverConflicts(cached.entryKind) || !cached.partition.live())
            continue;
        // Both tests are needed: the first compares the first owners' numbers whatever their
        // types, the second asks for a shared number with a valid type.
        if (cached.partition.containerNumber() == element->partition.containerNumber() &&
            DoPartitionContainerNumbersMatch(&cached.partition, &element->partition))
            return true;
    }
    return false;
}

// The division drops the remainder, so both 30 and 32 give 10.
uint32_t CT_GetMaxNumberOfCtrPartitions(FSAAPI_CONTEXT* context) { return context->m_generalInfo.constantThirty / 3; }

// Translates a handle into a logical drive number, searching the online lists before the offline
// ones; -1 means not found.
int32_t CT_FindCtrNumFromHandle(FSAAPI_CONTEXT* context, uint32_t handle)
{
    if (context == nullptr)
        return -1;
    const FsaQorIoContainerLists& lists = context->m_qorIoLists;
    const std::vector<uint32_t>& online = lists.onlineList.entries;
    // The two vectors are read in parallel, position by position, so the walk ends with the
    // shorter one.
    const size_t onlineCount = std::min(online.size(), lists.online.size());
    for (size_t i = 0; i < onlineCount; ++i)
        if (lists.online[i] == handle)
            return static_cast<int32_t>(online[i]);
    // The roles differ from the online lists: here `entries` holds the handles, and the number is
    // read out of the record at the same position.
    const std::vector<uint32_t>& offline = lists.offlineList.entries;
    const size_t offlineCount = std::min(offline.size(), lists.offline.size());
    for (size_t i = 0; i < offlineCount; ++i) {
        if (offline[i] != handle)
            continue;
        const FsaByteReader record(lists.offline[i].data(), lists.offline[i].size());
        // A record too short to hold the number is passed over, and the search goes on with the
        // next entry.
        if (record.has(QORIO_LOGDEV_CONTAINER_NUM, 4))
            return record.s32(QORIO_LOGDEV_CONTAINER_NUM);
    }
    return -1;
}
