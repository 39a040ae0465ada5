// Whether a container number is taken, the next free one, and the unique
// identifier of a related logical drive as its partitions record it.
#include "fsaapi/logical/info/CtPhantomContainer.h"

#include "fsaapi/ctrequests/adapter/CtConfigRequests.h"
#include "fsaapi/ctrequests/logical/CtContainerRecord.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/logical/info/CtPhantomNames.h"
#include "fsaapi/partitions/CtPartitionCache.h"

#include <vector>

namespace {

bool sameConfiguration(const Partition& a, const Partition& b, bool sameAge)
{
    // The strict comparison needs age and both owner words to agree. The loose one looks only at
    // the 32-bit word that starts at PARTITION_HIGH_CTR_A, ignoring age and owner.
    if (sameAge)
        return a.configAge() == b.configAge() && a.ownerSerial() == b.ownerSerial() && a.ownerWord2() == b.ownerWord2();
    return a.reader().u32(PARTITION_HIGH_CTR_A) == b.reader().u32(PARTITION_HIGH_CTR_A);
}

bool linkNamesWithOwnLower(const Partition& p, uint32_t container)
{
    if (CtPartitionSnapshotLink(p) == 0)
        return false;
    // A link counts only if its lower drive is one of this partition's own owners. With highCtrA 6
    // and lowCtrA 2, a partition owned by 2 names drive 6; one owned by 9 alone does not.
    const auto ownOwner = [&](uint32_t lower) { return lower == p.containerNumber() || lower == p.containerNumber2(); };
    return (p.highCtrA() == container && ownOwner(p.lowCtrA())) || (p.highCtrB() == container && ownOwner(p.lowCtrB()));
}

// One search pass over the cache; true when it gave a UID or must stop.
bool findUid(FSAAPI_CONTEXT* context, const std::vector<FSA_PARTITION_CACHE_ELEMENT>& entries, uint32_t container,
             const Partition& reference, bool sameAge, uint32_t* uid)
{
    const auto matches = [&](const FSA_PARTITION_CACHE_ELEMENT& e) {
        return !FsaPceKindIsFree(e.entryKind) && sameConfiguration(e.partition, reference, sameAge);
    };
    // Writes `*uid` even when the identifier is 0, so the return value tells whether one was
    // found.
    const auto take = [&](const Partition& p, uint32_t selector) {
        *uid = CtPartitionUid(context, p, selector);
        return *uid != 0;
    };
    // The passes run from direct ownership to looser links. Here the first matching partition
    // decides: if it gives no identifier, the remaining first owners are not tried and the search
    // moves on to second owners.
    for (const FSA_PARTITION_CACHE_ELEMENT& e : entries)
        if (matches(e) && e.partition.containerType() != 0 && e.partition.containerNumber() == container) {
            if (take(e.partition, UID_FIRST_OWNER))
                return true;
            break;
        }
    // A second-owner match ends the whole search even when its identifier is 0. The true result
    // then also keeps CT_FindUidForCtrWithPartition from trying the loose comparison.
    for (const FSA_PARTITION_CACHE_ELEMENT& e : entries)
        if (matches(e) && e.partition.containerType2() != 0 && e.partition.containerNumber2() == container) {
            take(e.partition, UID_SECOND_OWNER);
            return true;
        }
    for (const FSA_PARTITION_CACHE_ELEMENT& e : entries)
        if (matches(e) && linkNamesWithOwnLower(e.partition, container) && take(e.partition, UID_LINKED))
            return true;
    // Last resort: the drive is named only as morphCtr. Unlike the owner passes, a partition
    // without an identifier does not stop this one.
    for (const FSA_PARTITION_CACHE_ELEMENT& e : entries) {
        const Partition& p = e.partition;
        if (matches(e) && p.containerType() != 0 && p.morphCtr() == container &&
            p.morphDestCtr() != p.morphLinkCCtr() && take(p, UID_LINKED))
            return true;
    }
    return false;
}

} // namespace

void CT_FindUidForCtrWithPartition(FSAAPI_CONTEXT* context, uint32_t container, const Partition* reference,
                                   uint32_t* uid, uint32_t sameAge)
{
    FsaApiEntryExit trace("CT_FindUidForCtrWithPartition");
    // Without `uid` there is nowhere to put a result. It is zeroed before `reference` is tested,
    // so a null reference yields 0 rather than an old value.
    if (uid == nullptr)
        return;
    *uid = 0;
    if (reference == nullptr)
        return;
    CT_UpdateCache(context);
    FsaPartitionCacheLock lock(context);
    const std::vector<FSA_PARTITION_CACHE_ELEMENT> entries = lock.entries();
    const Partition ref = *reference;
    // The loose pass runs only if the strict one was asked for and found nothing; with `sameAge` 0
    // the first pass was already the loose one.
    if (!findUid(context, entries, container, ref, sameAge != 0, uid) && sameAge != 0 && *uid == 0)
        findUid(context, entries, container, ref, false, uid);
}

bool CT_PhantomOrRealExists(FSAAPI_CONTEXT* context, uint32_t container, uint32_t drivePartitionsOnly, uint32_t uid)
{
    FsaApiEntryExit trace("CT_PhantomOrRealExists");
    // A number the controller reports is taken without looking at the cache.
    if (CT_CheckConflicts(context, container) != 0)
        return true;
    CT_UpdateCache(context);
    FsaPartitionCacheLock lock(context);
    const std::vector<FSA_PARTITION_CACHE_ELEMENT> entries = lock.entries();
    for (const FSA_PARTITION_CACHE_ELEMENT& e : entries) {
        const Partition& p = e.partition;
        if (FsaPceKindIsFree(e.entryKind) || (drivePartitionsOnly != 0 && !CtPartitionOnDrive(p)))
            continue;
        // Ownership is tested first; the identifier test can still claim a partition that names a
        // different number.
        if (CtPartitionOwnedBy(p, container))
            return true;
        // A partition whose identifier cannot be read does not name the number.
        if (uid != 0 && CtPartitionUid(context, p, UID_FIRST_OWNER) == uid)
            return true;
    }
    return false;
}

uint32_t CT_GetNextFreeContainer(FSAAPI_CONTEXT* context, uint32_t downward, uint32_t drivePartitionsOnly)
{
    FsaApiEntryExit trace("CT_GetNextFreeContainer");
    const uint64_t highest = context->m_generalInfo.fsaMaxContainerNumber;
    // The bound is inclusive and the counter 64-bit, so the loop ends even if the highest number
    // is the largest 32-bit value. With a highest number of 63, downward tries 63 first and 0
    // last.
    for (uint64_t step = 0; step <= highest; ++step) {
        const uint32_t number = static_cast<uint32_t>(downward != 0 ? highest - step : step);
        // Each candidate refreshes and locks the cache anew, and the number returned is not
        // reserved. The identifier 0 limits the test to numbers.
        if (!CT_PhantomOrRealExists(context, number, drivePartitionsOnly, 0))
            return number;
    }
    // Relies on FsaThrow not returning, since no value follows it.
    FsaThrow(FSA_STS_NO_MORE_CONTAINERS);
}
