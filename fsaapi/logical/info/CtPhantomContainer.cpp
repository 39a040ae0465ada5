/*
 * Rebuilds a logical drive's record by letting a PhantomDescriber walk a copy of the partition
 * cache. The first walk picks a reference stamp; the second lets each partition of the same
 * creator add what it knows as a morph link, a snapshot, a first owner or a second owner. The
 * running size, the member marks and the last accepted partition are shared by these steps, so
 * their order in run matters: missing members are filled in before the size is corrected. A
 * closing walk can still withdraw members or the whole record. A morph takes its size from a
 * nested describer run on its destination.
 */
#include "fsaapi/logical/info/CtPhantomContainer.h"

#include "fsaapi/ctrequests/adapter/CtConfigRequests.h"
#include "fsaapi/ctrequests/logical/CtContainerRecord.h"
#include "fsaapi/ctrequests/logical/CtCreationRequests.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/devicehandles/ScsiDeviceHandle.h"
#include "fsaapi/logical/info/CtMoveCreationInfo.h"
#include "fsaapi/logical/info/CtPhantomNames.h"
#include "fsaapi/logical/info/CtQorIoRecordFill.h"
#include "fsaapi/logical/info/FsaContainerMembers.h"
#include "fsaapi/partitions/CtPartitionCache.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr uint64_t SECTOR = FSA_BLOCK_SIZE;
// Limits the members a morph's destination may have: a nested description that outgrows this
// buffer raises the same buffer error as one that outgrows the caller's.
constexpr uint32_t SCRATCH_RECORD_SIZE = 9800;
// Stands for bus, target and lun of a missing member when the device table has no entry for it.
constexpr uint32_t PLACEHOLDER_ADDRESS = 255;

// The firmware's type code of an owner as the record's type.
uint32_t recordTypeOf(uint32_t firmwareType)
{
    switch (firmwareType) {
    case CT_TYPE_VOLUME: return FSA_CT_VOLUME;
    case CT_TYPE_MIRROR: return FSA_CT_MIRROR;
    case CT_TYPE_STRIPE: return FSA_CT_STRIPE;
    case CT_TYPE_RAID5: return FSA_CT_RAID5;
    case CT_TYPE_RAID5_VARIANT: return FSA_CT_RAID5_VARIANT;
    case CT_TYPE_MIRROR_VARIANT: return FSA_CT_RAID1E;
    case CT_TYPE_RAID6: return FSA_CT_RAID6;
    default: return FSA_CT_OTHER;
    }
}

// The extended type of a drive built over logical drives of type `lower`.
uint32_t extendedTypeOf(uint32_t type, uint32_t lower)
{
    // Both arguments are record types, so a firmware code has to pass through recordTypeOf first.
    // A stripe over RAID 5 drives gives 26, a volume over mirrors 15; an upper type other than
    // stripe or volume gives FSA_CT_OTHER whatever lies below.
    if (type == FSA_CT_STRIPE) {
        switch (lower) {
        case FSA_CT_STRIPE: return 14;
        case FSA_CT_RAID5: return 26;
        case FSA_CT_RAID6: return 50;
        case FSA_CT_MIRROR: return 13;
        default: return FSA_CT_OTHER;
        }
    }
    if (type == FSA_CT_VOLUME) {
        switch (lower) {
        case FSA_CT_MIRROR: return 15;
        case FSA_CT_STRIPE: return 17;
        case FSA_CT_VOLUME: return 20;
        case FSA_CT_RAID5: return 19;
        case FSA_CT_RAID5_VARIANT: return 39;
        case FSA_CT_RAID1E: return 44;
        case FSA_CT_RAID6: return 49;
        default: return FSA_CT_OTHER;
        }
    }
    return FSA_CT_OTHER;
}

uint32_t mirrorStatusOf(uint32_t mirrorState)
{
    // The partition's states and the record's statuses are numbered differently: state 1 becomes
    // 4, 2 becomes 1, 4 becomes 2, and 3 keeps its number. Any other state reads as 0.
    switch (mirrorState) {
    case 1: return 4;
    case 2: return 1;
    case 3: return 3;
    case 4: return 2;
    default: return 0;
    }
}

bool sameStamp(const Partition& a, const Partition& b)
{
    // Stricter than sameCreator: the configuration age must agree too. chooseStamp uses this test
    // to tell stamps apart, while run filters with the looser one, so partitions of one creator
    // but different ages still describe the drive together.
    return a.configAge() == b.configAge() && a.reader().u32(PARTITION_CREATOR_ID1) == b.reader().u32(PARTITION_CREATOR_ID1) &&
           a.reader().u32(PARTITION_CREATOR_ID2) == b.reader().u32(PARTITION_CREATOR_ID2);
}

bool sameCreator(const Partition& a, const Partition& b)
{
    return a.reader().u32(PARTITION_CREATOR_ID1) == b.reader().u32(PARTITION_CREATOR_ID1) &&
           a.reader().u32(PARTITION_CREATOR_ID2) == b.reader().u32(PARTITION_CREATOR_ID2);
}

// True when `candidate` was created after `chosen`.
bool newerStamp(const Partition& candidate, const Partition& chosen)
{
    const uint8_t year = candidate.reader().u8(PARTITION_CREATION_YEAR);
    const uint8_t chosenYear = chosen.reader().u8(PARTITION_CREATION_YEAR);
    if (year != chosenYear)
        return year > chosenYear;
    return candidate.reader().u32(PARTITION_CREATION_TIME) > chosen.reader().u32(PARTITION_CREATION_TIME);
}

// Which of the record's morph tags have been filled, in the order they are
// listed as members.
enum MorphTag { TAG_LINK_A, TAG_DESTINATION, TAG_CONTAINER, TAG_SOURCE, TAG_LINK_C, TAG_LINK_B, TAG_COUNT };

// One object serves one run: clear resets the caller's record but not the flags, marks and tags
// below, so a second run would start from stale state.
class PhantomDescriber {
public:
    // A buffer shorter than the head gives a capacity of 0, since the unsigned subtraction would
    // otherwise wrap to a huge member count.
    PhantomDescriber(FSAAPI_CONTEXT* context, uint32_t number, FSA_CONTAINER_INFO_EXTND* info, uint32_t size,
                     uint32_t depth)
        : context_(context), n_(number), info_(info), size_(size), depth_(depth),
          capacity_(size < FSA_CONTAINER_INFO_EXTND_HEAD_SIZE ? 0
                                                              : (size - FSA_CONTAINER_INFO_EXTND_HEAD_SIZE) /
                                                                    FSA_CONTAINER_MEMBER_SIZE),
          members_(info, size), serial_(CtAdapterSerial(context))
    {
    }

    bool run();

private:
    uint32_t uidOf(uint32_t number) const;
    tag_FSA_CONTAINER tagOf(uint32_t number) const { return FsaContainerTag(number, uidOf(number), serial_); }
    tag_FSA_CONTAINER refinedTag(uint32_t number, const Partition& p);
    bool skipped(const FSA_PARTITION_CACHE_ELEMENT& e);
    void clear();
    void setAddress(uint32_t uid);
    void chooseStamp();
    void morphLinks(const Partition& p);
    void snapshot(const FSA_PARTITION_CACHE_ELEMENT& e);
    void firstOwner(const FSA_PARTITION_CACHE_ELEMENT& e);
    void secondOwner(const FSA_PARTITION_CACHE_ELEMENT& e);
    void mirrorOf(const Partition& p, uint32_t owner, uint32_t partner);
    void snapshotParent(const Partition& p);
    void setCount(uint32_t count);
    void sizeMembers(uint32_t count);
    void checkIndex(uint32_t index);
    // The drive the adapter's device table holds for missing member `j`.
    bool tableDrive(uint32_t j, FSA_STORAGE_DEVICE& device) const;
    void morphRecord();
    void missingMembers();
    void sizeCorrections();
    bool finalCheck();
    uint64_t raid6Usable(uint32_t members, uint64_t share) const;
    void tooSmall()
    {
        // The cache lock is let go before the error is raised. lock_ is set by run, so the helpers
        // that can end here must be called only from within it.
        lock_->release();
        FsaThrow(FSA_STS_BUFFER_TOO_SMALL);
    }

    FSAAPI_CONTEXT* context_;
    uint32_t n_;
    FSA_CONTAINER_INFO_EXTND* info_;
    uint32_t size_;
    uint32_t depth_;
    uint32_t capacity_;
    FsaContainerMemberWriter members_;
    uint32_t serial_;
    // Points at a local of run and is valid only while run is executing.
    FsaPartitionCacheLock* lock_ = nullptr;
    std::vector<FSA_PARTITION_CACHE_ELEMENT> entries_;

    bool addressSet_ = false;
    bool morph_ = false;
    bool stampChosen_ = false;
    Partition stamp_{};
    bool firstOwner_ = false;
    bool secondOwner_ = false;
    bool lastWasSecondOwner_ = false;
    bool described_ = false;
    // The partition last accepted by firstOwner or secondOwner. Its sector count is the share
    // assumed for missing members, and its key finds the drive in the device table.
    Partition last_{};
    tag_FSA_CONTAINER morphTags_[TAG_COUNT] = {};
    bool morphTagSet_[TAG_COUNT] = {};
    std::vector<bool> filled_;                // per member: a partition described it
    std::vector<tag_FSA_CONTAINER> lower_;    // per member of a second-owner phantom
    std::vector<bool> lowerSized_;            // per member: its size was added
};

uint32_t PhantomDescriber::uidOf(uint32_t number) const { return CtKnownContainerUid(context_, number); }

tag_FSA_CONTAINER PhantomDescriber::refinedTag(uint32_t number, const Partition& p)
{
    // Starts from the identifier known for the number and replaces it only when the partitions
    // related to `p` record a non-zero one. The lookup takes the cache lock again while run still
    // holds its own.
    tag_FSA_CONTAINER tag = tagOf(number);
    uint32_t uid = 0;
    CT_FindUidForCtrWithPartition(context_, number, &p, &uid, 1);
    if (uid != 0)
        tag.uniqueId = uid;
    return tag;
}

bool PhantomDescriber::skipped(const FSA_PARTITION_CACHE_ELEMENT& e)
{
    return FsaPceKindIsFree(e.entryKind) || e.partition.slice() == 0xFFFFFFFFu ||
           CT_IsConflictingPartition(context_, &e);
}

void PhantomDescriber::clear()
{
    // The caller's whole buffer is zeroed, not just the head, so member slots that no step fills
    // read as zero.
    std::memset(info_, 0, size_);
    info_->blockSize = 512;
    info_->containerUsage = 3;
    info_->notConfigured = 1;
    info_->containerIsUnconfig = 1;
    info_->diskNumber = -1;
    // Zero is a valid container number, so after the memset each link has to be set to
    // FSA_CONTAINER_NONE explicitly or it would name drive 0.
    for (tag_FSA_CONTAINER* tag : {&info_->parentContainer, &info_->mirrorPartner, &info_->snapshotSource,
                                   &info_->morphContainer, &info_->morphSource, &info_->morphDestination,
                                   &info_->morphLinkA, &info_->morphLinkB, &info_->morphLinkC})
        tag->containerNumber = FSA_CONTAINER_NONE;
}

void PhantomDescriber::setAddress(uint32_t uid)
{
    // The first caller decides the drive's address and later calls change nothing. That is what
    // lets run call this once more at the end as a fallback.
    if (addressSet_)
        return;
    info_->container = FsaContainerTag(n_, uid, serial_);
    addressSet_ = true;
}

void PhantomDescriber::chooseStamp()
{
    for (const FSA_PARTITION_CACHE_ELEMENT& e : entries_) {
        if (skipped(e))
            continue;
        const Partition& p = e.partition;
        if (!CtPartitionOnDrive(p))
            break;
        if (!CtPartitionNamesContainer(p, n_))
            continue;
        // The first morph phantom partition fixes the address here, before firstOwner or
        // secondOwner can, and its linked identifier replaces the known one when it is non-zero.
        if (CtPartitionIsMorphPhantom(p, n_) && !morph_) {
            setAddress(uidOf(n_));
            const uint32_t uid = CtPartitionUid(context_, p, UID_LINKED);
            if (uid != 0)
                info_->container.uniqueId = uid;
            morph_ = true;
        }
        // The first partition naming the number becomes the reference; a later one replaces it
        // only if its stamp differs and newerStamp prefers it. The creator words of the final
        // choice decide which partitions run uses.
        if (!stampChosen_) {
            stamp_ = p;
            stampChosen_ = true;
        } else if (!sameStamp(p, stamp_) && newerStamp(p, stamp_)) {
            stamp_ = p;
        }
    }
}

void PhantomDescriber::morphLinks(const Partition& p)
{
    const uint32_t links[] = {p.morphCtr(), p.morphLinkACtr(), p.morphDestCtr(),
                              p.morphLinkBCtr(), p.morphSourceCtr(), p.morphLinkCCtr()};
    if (std::find(std::begin(links), std::end(links), n_) == std::end(links))
        return;
    const uint32_t uid = CtPartitionUid(context_, p, UID_FIRST_OWNER);
    // Indexed by MorphTag, so the entries must stay in the order of the enumerators.
    tag_FSA_CONTAINER* const fields[TAG_COUNT] = {&info_->morphLinkA, &info_->morphDestination,
                                                  &info_->morphContainer, &info_->morphSource,
                                                  &info_->morphLinkC, &info_->morphLinkB};
    // Keeps a copy of each tag beside the record's field, because morphRecord later lists the
    // copies as members.
    const auto fill = [&](MorphTag tag, uint32_t number, uint32_t tagUid) {
        morphTags_[tag] = FsaContainerTag(number, tagUid, serial_);
        *fields[tag] = morphTags_[tag];
        morphTagSet_[tag] = true;
    };
    if (p.morphLinkACtr() != 0)
        fill(TAG_LINK_A, p.morphLinkACtr(), uid);
    // The destination also serves as the morph container for now; the test on morphCtr further
    // down may replace it, so that test has to come later.
    if (p.morphDestCtr() != 0) {
        fill(TAG_DESTINATION, p.morphDestCtr(), uid);
        fill(TAG_CONTAINER, p.morphDestCtr(), uid);
    }
    if (p.morphLinkBCtr() != 0)
        fill(TAG_LINK_B, p.morphLinkBCtr(), uid);
    if (p.morphSourceCtr() != 0)
        fill(TAG_SOURCE, p.morphSourceCtr(), uid);
    if (p.morphLinkCCtr() != 0)
        fill(TAG_LINK_C, p.morphLinkCCtr(), uid);
    // With destination 5, source 2 and morphCtr 7 the morph container ends as 7. With morphCtr 2,
    // equal to the source, it stays 5.
    if (p.morphCtr() != 0 && p.morphCtr() != p.morphSourceCtr())
        fill(TAG_CONTAINER, p.morphCtr(), CtPartitionUid(context_, p, UID_LINKED));
    // The loop does not stop at a match, so the last matching entry wins: a number that is both
    // the destination (3) and morphCtr (1) ends with status 1.
    const std::pair<uint32_t, uint32_t> statuses[] = {{p.morphLinkACtr(), 4}, {p.morphDestCtr(), 3},
                                                      {p.morphLinkBCtr(), 7}, {p.morphCtr(), 1},
                                                      {p.morphSourceCtr(), 2}, {p.morphLinkCCtr(), 5}};
    for (const auto& status : statuses)
        if (status.first == n_)
            info_->morphStatus = status.second;
}

void PhantomDescriber::sizeMembers(uint32_t count)
{
    // The check comes before the count is stored and the vectors are sized, so an oversized count
    // from a partition never reaches the record.
    if (count > capacity_)
        tooSmall();
    info_->numberOfElements = count;
    filled_.assign(count, false);
    lower_.assign(count, tag_FSA_CONTAINER{});
    lowerSized_.assign(count, false);
}

void PhantomDescriber::setCount(uint32_t count)
{
    // The first partition to give a count settles it. If one says 4 members and a later one 5, the
    // record keeps 4 and the marks already made survive.
    if (info_->numberOfElements == 0)
        sizeMembers(count);
}

void PhantomDescriber::checkIndex(uint32_t index)
{
    // A member place the record cannot hold is as broken as a count it
    // cannot hold.
    if (index >= capacity_)
        tooSmall();
}

bool PhantomDescriber::tableDrive(uint32_t j, FSA_STORAGE_DEVICE& device) const
{
    const std::vector<FSAAPI_CONTEXT::DeviceTableEntry>& table = context_->m_deviceTable;
    if (table.empty())
        return false;
    const uint32_t key = last_.deviceTableKey();
    const bool known = std::any_of(table.begin(), table.end(),
                                   [key](const FSAAPI_CONTEXT::DeviceTableEntry& entry) { return entry.key == key; });
    if (!known)
        return false;
    // The first table position is never used for a member. With memberIndex2 1, three members and
    // `j` 2 the position is 1 * 3 + 1 + 2 = 6. The arithmetic is 64-bit, so large partition values
    // cannot wrap back into the table.
    const uint64_t position =
        static_cast<uint64_t>(last_.memberIndex2()) * info_->numberOfElements + 1 + static_cast<uint64_t>(j);
    if (position >= table.size())
        return false;
    const FSAAPI_CONTEXT::DeviceTableEntry& entry = table[static_cast<size_t>(position)];
    device.bus = entry.bus;
    device.target = entry.target;
    device.lun = entry.lun;
    return true;
}

void PhantomDescriber::snapshotParent(const Partition& p)
{
    if (CtPartitionSnapshotLink(p) == 0)
        return;
    info_->parentContainer = tagOf(p.lowCtrB() == n_ ? p.highCtrB() : p.highCtrA());
}

void PhantomDescriber::mirrorOf(const Partition& p, uint32_t owner, uint32_t partner)
{
    // The status is recorded for every state, but a partner is looked up only for states 3 and 4;
    // otherwise the partner stays FSA_CONTAINER_NONE from clear.
    info_->mirrorStatus = mirrorStatusOf(p.mirrorState());
    if (p.mirrorState() != 3 && p.mirrorState() != 4)
        return;
    if (partner == n_) {
        info_->mirrorPartner = tagOf(owner);
        info_->slaveHalfOfMirror = 1;
    } else {
        info_->mirrorPartner = tagOf(partner);
    }
}

void PhantomDescriber::snapshot(const FSA_PARTITION_CACHE_ELEMENT& e)
{
    const Partition& p = e.partition;
    if (CtPartitionSnapshotLink(p) == 0 || (p.highCtrB() != n_ && p.highCtrA() != n_))
        return;
    if (capacity_ == 0)
        tooSmall();
    std::memcpy(info_->reserved3, e.cacheData, sizeof e.cacheData);
    sizeMembers(1);
    filled_[0] = true; // the snapshot's lower drives are its members
    info_->size += p.sectorCount() * SECTOR;
    info_->chunkSize = p.snapshotChunk();
    CT_MoveCreationInfo2(&p, info_);
    // A snapshot link holds two pairs, and the side that names this drive decides its role. With
    // highCtrB 8, lowCtrB 3, highCtrA 6 and lowCtrA 2, drive 8 is the read-only view with source 6
    // and lower drive 3 first. Drive 6 is the writable one with source 8 and lower drive 2 first.
    const bool readOnlyView = p.highCtrB() == n_;
    info_->readOnly = readOnlyView ? 1 : 0;
    info_->containerType = readOnlyView ? FSA_CT_SNAPSHOT_RO : FSA_CT_SNAPSHOT_RW;
    info_->snapshotSource = refinedTag(readOnlyView ? p.highCtrA() : p.highCtrB(), p);
    members_.setContainer(0, refinedTag(readOnlyView ? p.lowCtrB() : p.lowCtrA(), p));
    members_.setContainer(1, refinedTag(readOnlyView ? p.lowCtrA() : p.lowCtrB(), p));
}

void PhantomDescriber::firstOwner(const FSA_PARTITION_CACHE_ELEMENT& e)
{
    const Partition& p = e.partition;
    // A member count of 0 means the owner field is not in use, so a matching number alone is not
    // enough.
    if (p.containerNumber() != n_ || p.memberCount() == 0)
        return;
    setAddress(CtPartitionUid(context_, p, UID_FIRST_OWNER));
    std::memcpy(info_->reserved3, e.cacheData, sizeof e.cacheData);
    info_->containerType = recordTypeOf(p.containerType());
    info_->hasDriveMembers = 1;
    info_->readOnly = p.readOnlyFlag() != 0 ? 1 : 0;
    // Adds up raw partition sizes in bytes; sizeCorrections later turns the sum into usable space
    // for the types with redundancy.
    info_->size += p.sectorCount() * SECTOR;
    CT_MoveCreationInfo2(&p, info_);
    info_->chunkSize = static_cast<uint32_t>(p.chunkSectors() * SECTOR);
    if (info_->containerType == FSA_CT_MIRROR)
        mirrorOf(p, p.containerNumber(), p.mirrorCtrNumber());
    setCount(p.memberCount());
    const uint32_t index = p.memberIndex();
    // A place beyond the buffer raises, while one that fits the buffer but lies beyond the agreed
    // count is passed over by the test below.
    checkIndex(index);
    if (index < info_->numberOfElements) {
        FSA_STORAGE_DEVICE device{};
        SCSI_GetStandardID(context_, &device, p.slice());
        members_.setDevice(index, device);
        members_.setExtent(index, p.startSector() * SECTOR, p.sectorCount() * SECTOR);
        filled_[index] = true;
    }
    // A second owner is the direct parent. The snapshot link is consulted only when there is none.
    if (p.memberCount2() != 0)
        info_->parentContainer = tagOf(p.containerNumber2());
    else
        snapshotParent(p);
    firstOwner_ = true;
    described_ = true;
    lastWasSecondOwner_ = false;
    last_ = p;
}

uint64_t PhantomDescriber::raid6Usable(uint32_t members, uint64_t share) const
{
    uint64_t blocks = 0;
    // `share` and the returned value are in bytes, but the answer arrives in blocks of SECTOR
    // bytes and is multiplied back. A failed request raises its own status instead of giving a
    // size of 0.
    const FSA_STATUS status = CT_GetRaid6Size(context_->m_hAdapter, members, share, &blocks, SECTOR);
    if (status != FSA_STS_SUCCESS)
        FsaThrow(status);
    return blocks * SECTOR;
}

void PhantomDescriber::secondOwner(const FSA_PARTITION_CACHE_ELEMENT& e)
{
    const Partition& p = e.partition;
    if (p.containerNumber2() != n_ || p.memberCount2() == 0)
        return;
    setAddress(CtPartitionUid(context_, p, UID_SECOND_OWNER));
    std::memcpy(info_->reserved3, e.cacheData, sizeof e.cacheData);
    info_->containerType = recordTypeOf(p.containerType2());
    const uint32_t lower = recordTypeOf(p.containerType());
    info_->extendedContainerType = extendedTypeOf(info_->containerType, lower);
    // The members here are logical drives, so slots are written with setContainer and carry no
    // drive address.
    info_->hasDriveMembers = 0;
    info_->readOnly = p.readOnlyFlag() != 0 ? 1 : 0;
    CT_MoveCreationInfo2(&p, info_);
    info_->chunkSize = static_cast<uint32_t>(p.chunkSectors2() * SECTOR);
    if (info_->containerType == FSA_CT_MIRROR)
        mirrorOf(p, p.containerNumber2(), p.mirrorCtrNumber2());
    setCount(p.memberCount2());
    const uint32_t index = p.memberIndex2();
    checkIndex(index);
    if (index < info_->numberOfElements) {
        lower_[index] = refinedTag(p.containerNumber(), p);
        members_.setContainer(index, lower_[index]);
        filled_[index] = true;
        // Every partition of a lower drive arrives with the same index, so lowerSized_ lets only
        // the first one add the size. A three-member RAID 5 with a share of 100 adds 200 once, not
        // three times.
        if (info_->containerType == FSA_CT_STRIPE && !lowerSized_[index]) {
            const uint64_t share = p.sectorCount() * SECTOR;
            if (lower == FSA_CT_RAID5)
                info_->size += share * (p.memberCount() > 0 ? p.memberCount() - 1u : 0u);
            else if (lower == FSA_CT_MIRROR)
                info_->size += share;
            else if (lower == FSA_CT_RAID6)
                info_->size += raid6Usable(p.memberCount(), share);
            lowerSized_[index] = true;
        }
    }
    snapshotParent(p);
    secondOwner_ = true;
    described_ = true;
    // Tells sizeCorrections that the last partition described a multilevel drive, whose size must
    // not be corrected by a single partition's share.
    lastWasSecondOwner_ = true;
    last_ = p;
}

void PhantomDescriber::morphRecord()
{
    // Overrides what the owner steps wrote, including the status from morphLinks, so this must run
    // after the partition walk.
    info_->containerType = FSA_CT_MORPH;
    info_->extendedContainerType = FSA_CT_MORPH;
    info_->mirrorStatus = 0;
    info_->containerUsage = 3;
    info_->notConfigured = 1;
    info_->readOnly = 0;
    info_->driveLetter = 63;
    info_->hasDriveMembers = 0;
    info_->parentContainer = FsaContainerTag(FSA_CONTAINER_NONE, 0, 0);
    info_->morphStatus = 1;
    const uint32_t destination = morphTags_[TAG_DESTINATION].containerNumber;
    // The destination is described one level deep only: two half-built
    // morphs naming each other would otherwise describe each other forever.
    if (morphTagSet_[TAG_DESTINATION] && destination != n_ && depth_ == 0) {
        std::vector<unsigned char> scratch(SCRATCH_RECORD_SIZE);
        auto* record = reinterpret_cast<FSA_CONTAINER_INFO_EXTND*>(scratch.data());
        PhantomDescriber nested(context_, destination, record, SCRATCH_RECORD_SIZE, depth_ + 1);
        // Only the size is taken from the nested record. If the destination is not a phantom, the
        // size gathered so far stays.
        if (nested.run())
            info_->size = record->size;
    }
    uint32_t count = info_->numberOfElements;
    for (uint32_t tag = 0; tag < TAG_COUNT; ++tag) {
        if (!morphTagSet_[tag])
            continue;
        // Tags are appended behind the members already counted, in enumerator order, and each
        // needs a free slot in the buffer.
        if (count >= capacity_)
            tooSmall();
        members_.setContainer(count++, morphTags_[tag]);
    }
    info_->numberOfElements = count;
}

void PhantomDescriber::missingMembers()
{
    const uint32_t count = info_->numberOfElements;
    const uint64_t share = last_.sectorCount() * SECTOR;
    const uint32_t type = info_->containerType;
    // These types sum their members' sizes, so a missing member has to be added as well. A
    // mirror's size does not depend on how many halves were found.
    const bool growsWithMembers = type == FSA_CT_STRIPE || type == FSA_CT_RAID5;
    // The bound on filled_ matters for morphs: morphRecord raises the count without extending
    // filled_, and the tags it appended must not be overwritten with placeholders.
    for (uint32_t j = 0; j < count && j < filled_.size(); ++j) {
        if (filled_[j])
            continue;
        if (firstOwner_) {
            FSA_STORAGE_DEVICE device{};
            device.bus = device.target = device.lun = PLACEHOLDER_ADDRESS;
            // The result can be ignored because a failed lookup leaves `device` untouched, so the
            // placeholder address stays. The member is a placeholder either way.
            tableDrive(j, device);
            members_.setDrive(j, FSA_MEMBER_KIND_PLACEHOLDER, device.bus, device.target, device.lun, serial_);
            if (type == FSA_CT_MIRROR || type == FSA_CT_STRIPE || type == FSA_CT_RAID5 ||
                type == FSA_CT_RAID5_VARIANT || type == FSA_CT_RAID1E)
                members_.setExtent(j, 0, share);
        } else {
            lower_[j].containerNumber = FSA_CONTAINER_NONE;
            members_.setContainer(j, lower_[j]);
        }
        if (growsWithMembers)
            info_->size += share;
    }
}

void PhantomDescriber::sizeCorrections()
{
    // Sizes under a second owner were worked out per lower drive, and without any owner last_ is
    // empty and gives no share.
    if (lastWasSecondOwner_ || !described_)
        return;
    const uint64_t share = last_.sectorCount() * SECTOR;
    switch (info_->containerType) {
    // One share goes to parity. Four members of 100 with one missing: 300 found, 100 added by
    // missingMembers, then 100 taken off, leaving 300. The comparison keeps the unsigned size from
    // wrapping below zero.
    case FSA_CT_RAID5: info_->size = info_->size >= share ? info_->size - share : 0; break;
    // Two halves of 100 were summed to 200, but the drive offers only one half's space, so the sum
    // is replaced.
    case FSA_CT_MIRROR: info_->size = share; break;
    case FSA_CT_RAID6: info_->size = raid6Usable(info_->numberOfElements, share); break;
    default: break;
    }
}

bool PhantomDescriber::finalCheck()
{
    // This walk also sees partitions with other creators and conflicting ones, which the
    // describing walk left out, so they can contradict what was gathered.
    for (const FSA_PARTITION_CACHE_ELEMENT& e : entries_) {
        const Partition& p = e.partition;
        if (FsaPceKindIsFree(e.entryKind) || !CtPartitionOnDrive(p))
            continue;
        if (secondOwner_ && p.containerNumber2() != n_) {
            for (uint32_t j = 0; j < lower_.size(); ++j) {
                // A partition on the same lower drive that names a different second owner shows
                // that the lower drive does not belong here. Its slot is emptied, but the size and
                // the member count stay as computed.
                if (filled_[j] && lower_[j].containerNumber == p.containerNumber()) {
                    lower_[j].containerNumber = FSA_CONTAINER_NONE;
                    members_.setContainer(j, lower_[j]);
                }
            }
        }
        if (firstOwner_ && info_->parentContainer.containerNumber != FSA_CONTAINER_NONE &&
            p.containerNumber() == info_->parentContainer.containerNumber) {
            // The container number becomes 0 here, not FSA_CONTAINER_NONE, so callers must go by
            // the return value rather than the number.
            std::memset(info_, 0, size_);
            return false;
        }
    }
    return true;
}

bool PhantomDescriber::run()
{
    // The cache is refreshed before the lock is taken, and entries_ is a copy, so all walks see
    // the same set of partitions.
    CT_UpdateCache(context_);
    FsaPartitionCacheLock lock(context_);
    lock_ = &lock;
    entries_ = lock.entries();
    clear();
    chooseStamp();
    // No usable partition names the number, so there is nothing to describe.
    if (!stampChosen_) {
        info_->container.containerNumber = FSA_CONTAINER_NONE;
        return false;
    }
    for (const FSA_PARTITION_CACHE_ELEMENT& e : entries_) {
        if (skipped(e))
            continue;
        const Partition& p = e.partition;
        // Partitions of another creator may carry the same container number for an unrelated
        // drive; mixing them in would corrupt the size and the members.
        if (!CtPartitionOnDrive(p) || !sameCreator(p, stamp_))
            continue;
        // Each step returns at once if the partition does not name this drive in its role, so one
        // partition may contribute through several of them.
        morphLinks(p);
        snapshot(e);
        firstOwner(e);
        secondOwner(e);
    }
    // Needed for drives found only through morph or snapshot links, since those steps set no
    // address.
    setAddress(uidOf(n_));
    // Has to precede the next two steps: changing the type to FSA_CT_MORPH keeps them from
    // altering the size taken from the destination.
    if (morph_)
        morphRecord();
    missingMembers();
    sizeCorrections();
    return finalCheck();
}

} // namespace

bool CT_GetPhantomContainer2(FSAAPI_CONTEXT* context, uint32_t container, FSA_CONTAINER_INFO_EXTND* info,
                             uint32_t size)
{
    FsaApiEntryExit trace("CT_GetPhantomContainer2");
    // Checked before a describer exists, because clear writes to the head without testing the size
    // again.
    if (info == nullptr || size < FSA_CONTAINER_INFO_EXTND_MIN_SIZE)
        FsaThrow(FSA_STS_BUFFER_TOO_SMALL);
    // Depth 0 allows one nested description of a morph's destination.
    PhantomDescriber describer(context, container, info, size, 0);
    return describer.run();
}
