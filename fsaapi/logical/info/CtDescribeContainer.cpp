#include "fsaapi/logical/info/CtDescribeContainer.h"

#include "fsaapi/adapter/FsaExtendedType.h"
#include "fsaapi/context/FsaGeneralInfo.h"
#include "fsaapi/aif/AifTaskLists.h"
#include "fsaapi/aif/FsaTaskRecords.h"
#include "fsaapi/ctrequests/adapter/CtConfigRequests.h"
#include "fsaapi/ctrequests/logical/CtContainerRecord.h"
#include "fsaapi/ctrequests/logical/CtCreationRequests.h"
#include "fsaapi/ctrequests/logical/CtContainerUsage.h"
#include "fsaapi/ctrequests/logical/CtDriveRecordRequests.h"
#include "fsaapi/ctrequests/logical/CtMirrorRequests.h"
#include "fsaapi/partitions/CtPartitionRead.h"
#include "fsaapi/ctrequests/logical/CtSsdCachePool.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/devicehandles/ScsiDeviceHandle.h"
#include "fsaapi/logical/info/CtMoveCreationInfo.h"
#include "fsaapi/logical/info/CtPhantomNames.h"
#include "fsaapi/logical/info/CtQorIoRecordFill.h"
#include "fsaapi/logical/info/FsaContainerMembers.h"
#include "fsaapi/os/container/FaosContainerOs.h"
#include "fsaapi/partitions/CtPartitionCache.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr uint64_t SECTOR = FSA_BLOCK_SIZE;
constexpr uint32_t NO_SLICE = 0xFFFFFFFFu;
constexpr unsigned FSA_OPT2_BAD_STRIPES = 24; // fsaSupportedOptions2
constexpr uint32_t JOB_KIND_MORPH = 3;

enum : uint32_t {
    CTTYPE_FLAG_BYTE_17 = 17,
    CTTYPE_SNAPSHOT_DEAD = 557,
    CTTYPE_SNAPSHOT_FLAG_B = 558,
    CTTYPE_SNAPSHOT_FLAG_A = 559,
};

const char* traceName(uint32_t type)
{
    switch (type) {
    case CT_TYPE_VOLUME: return "CT_VOLUME";
    case CT_TYPE_MIRROR:
    case CT_TYPE_MIRROR_VARIANT: return "CT_MIRROR(1E)";
    case CT_TYPE_STRIPE: return "CT_STRIPE";
    case CT_TYPE_RAID5:
    case CT_TYPE_RAID5_VARIANT: return "CT_RAID5";
    case CT_TYPE_SNAPSHOT_A: return "CT_SSRW";
    case CT_TYPE_SNAPSHOT_B: return "CT_SSR0";
    case CT_TYPE_MORPH: return "CT_MORPH";
    case CT_TYPE_PASS_THROUGH: return "CT_PASSTRHU";
    case CT_TYPE_RAID6: return "CT_RAID6";
    default: return "CT_UNKNOWN";
    }
}

// mirrorState 1 to 4 as the record's mirror status.
uint32_t mirrorStatusOf(uint32_t mirrorState)
{
    switch (mirrorState & 0x7F) {
    case 1: return 4;
    case 2: return 1;
    case 3: return 3;
    case 4: return 2;
    default: return 0;
    }
}

// The partition indexes of a container record come from the adapter: one
// that lies outside its partition table is a broken answer (6), never a
// request for a record. The table's size is asked once, when the first
// index is read.
class PartitionTableReader {
public:
    explicit PartitionTableReader(FSAAPI_CONTEXT* context) : context_(context) {}

    void read(uint32_t entry, Partition* partition)
    {
        if (!sizeKnown_) {
            size_ = CT_GetPartitionTableSize(context_);
            sizeKnown_ = true;
        }
        if (entry >= size_)
            FsaThrow(FSA_STS_FAILURE);
        CT_GetPartitionInMemory(context_, entry, partition);
    }

private:
    FSAAPI_CONTEXT* context_;
    uint32_t size_ = 0;
    bool sizeKnown_ = false;
};

// What the description needs to know of the drive beyond its record: the
// jobs on it, and whether it is built over other logical drives or is
// itself a member of one.
struct DriveState {
    bool jobRuns = false;       // any firmware job
    bool morphJobRuns = false;  // a job of the morph kind
    bool overLogicalDrives = false;
    bool memberOfAnother = false;
};

DriveState stateOf(FSAAPI_CONTEXT* context, uint32_t number, uint32_t typeCode, const cttype& record)
{
    DriveState state;
    std::vector<AifJobDesc> jobs(AIF_MAX_JOBS);
    uint32_t count = 0;
    try {
        count = std::min<uint32_t>(AIF_GetTaskListForContainer(context, number, jobs.data()), AIF_MAX_JOBS);
    } catch (FSA_STATUS) {
        count = 0; // no job list: no job known
    }
    state.jobRuns = count != 0;
    for (uint32_t i = 0; i < count; ++i)
        if (jobs[i].jobType == JOB_KIND_MORPH)
            state.morphJobRuns = true;
    if (typeCode == CT_TYPE_SNAPSHOT_A || typeCode == CT_TYPE_SNAPSHOT_B || typeCode == CT_TYPE_MORPH)
        return state;
    const uint32_t members = std::min(record.memberCount(), CT_CONTAINER_MAX_MEMBERS);
    PartitionTableReader table(context);
    for (uint32_t i = 0; i < members; ++i) {
        const uint32_t entry = record.member(i);
        if (entry == 0)
            continue;
        Partition p;
        table.read(entry, &p);
        if (CtPartitionOnDrive(p)) {
            if (!state.overLogicalDrives)
                state.memberOfAnother = p.memberCount2() != 0;
            break;
        }
        state.overLogicalDrives = true;
    }
    if (state.overLogicalDrives)
        state.memberOfAnother = false;
    return state;
}

class Describer {
public:
    Describer(FSAAPI_CONTEXT* context, uint32_t number, uint32_t typeCode, const cttype& record,
              FSA_CONTAINER_INFO_EXTND* info, uint32_t size)
        : context_(context), n_(number), type_(typeCode), record_(record), info_(info), size_(size),
          members_(info, size), serial_(CtAdapterSerial(context)), trace_("CtDescribeContainer")
    {
    }

    CtDescribeResult run();

private:
    tag_FSA_CONTAINER tagOf(uint32_t number) const { return tag_FSA_CONTAINER{number, uidOf(number), serial_}; }
    uint32_t uidOf(uint32_t number) const;
    uint32_t recordWord(size_t offset) const { return record_.reader().u32(offset); }
    uint8_t recordByte(size_t offset) const { return record_.reader().u8(offset); }
    // Read-only, locked, orphan-morph flags and the size; common() adds the
    // chunk size, redundancy and quick initialisation.
    void commonState();
    void common();
    void byType();
    void morph();
    void snapshot();
    void morphLinks();
    void stripeOfDrives();
    bool members(); // false: not reported
    void drivePlaceholder(uint32_t index, uint32_t count);
    bool memberDrive(const Partition& p);
    void parentLink(const Partition& p);
    void osFields();
    void checkRoom(uint32_t count) const
    {
        if (FsaContainerInfoSizeFor(count) > size_)
            FsaThrow(FSA_STS_BUFFER_TOO_SMALL);
    }

    FSAAPI_CONTEXT* context_;
    uint32_t n_;
    uint32_t type_;
    const cttype& record_;
    FSA_CONTAINER_INFO_EXTND* info_;
    uint32_t size_;
    FsaContainerMemberWriter members_;
    uint32_t serial_;
    FsaApiEntryExit trace_;
    Partition first_{};
    PartitionTableReader table_{context_};
    DriveState state_;
    uint32_t count_ = 0;
};

uint32_t Describer::uidOf(uint32_t number) const { return CtKnownContainerUid(context_, number); }

void Describer::commonState()
{
    const uint32_t flags = recordWord(CTTYPE_FLAGS);
    info_->readOnly = (flags >> 28) & 1u;
    info_->locked = (flags >> 31) & 1u;
    info_->orphanMorph = (flags >> 7) & 1u;
    info_->size = record_.sizeBlocks() * SECTOR;
}

void Describer::common()
{
    commonState();
    info_->chunkSize = static_cast<uint32_t>(recordWord(CTTYPE_CHUNK_SIZE) * SECTOR);
    info_->raid5InitiallyRedundant = (first_.stateFlags() & (1u << 6)) == 0 ? 1 : 0;
    info_->containerIsQuickInit = (first_.mirrorState() & 0x80u) != 0 ? 1 : 0;
}

void Describer::byType()
{
    const uint32_t flags = recordWord(CTTYPE_FLAGS);
    switch (type_) {
    case CT_TYPE_VOLUME: {
        commonState();
        info_->containerType = FSA_CT_VOLUME;
        if (record_.memberCount() == 1 && (first_.stateFlags() & 0x100u) != 0) {
            info_->containerType = FSA_CT_MIRROR;
            info_->mirrorStatus = 5;
        }
        return;
    }
    case CT_TYPE_MIRROR:
    case CT_TYPE_MIRROR_VARIANT: {
        const bool variant = type_ == CT_TYPE_MIRROR_VARIANT;
        if (variant)
            common();
        else
            commonState();
        info_->containerType = variant ? FSA_CT_RAID1E : FSA_CT_MIRROR;
        info_->mirrorStatus = variant ? 4 : mirrorStatusOf(first_.mirrorState());
        const uint32_t state = first_.stateFlags();
        info_->raid5InitiallyRedundant =
            (state & (1u << 6)) == 0 || first_.deadMemberMap() != 0 || (state & (1u << 7)) != 0 ? 1 : 0;
        info_->containerIsQuickInit = (state & (1u << 7)) != 0 ? 1 : 0;
        if ((info_->mirrorStatus == 2 || info_->mirrorStatus == 3) && first_.startSector() != 0) {
            if (first_.containerNumber() == n_) {
                info_->mirrorPartner = tagOf(first_.mirrorCtrNumber());
                info_->slaveHalfOfMirror = 0;
            } else if (first_.mirrorCtrNumber() == n_) {
                info_->mirrorPartner = tagOf(first_.containerNumber());
                info_->slaveHalfOfMirror = 1;
            } else {
                info_->mirrorStatus = 0;
            }
        }
        return;
    }
    case CT_TYPE_STRIPE:
        common();
        info_->containerType = FSA_CT_STRIPE;
        return;
    case CT_TYPE_RAID5:
    case CT_TYPE_RAID5_VARIANT:
        common();
        info_->containerType = FSA_CT_RAID5;
        if (type_ == CT_TYPE_RAID5_VARIANT) {
            info_->containerType = FSA_CT_RAID5_VARIANT;
            if ((flags >> 21) & 1u)
                info_->containerFlags |= FSA_CF_FLAGS1_BIT9;
            else if ((flags >> 20) & 1u)
                info_->containerFlags |= FSA_CF_TASK_TYPE_9;
            else if ((flags >> 22) & 1u)
                info_->containerFlags |= FSA_CF_TASK_TYPE_8;
        }
        return;
    case CT_TYPE_PASS_THROUGH:
        commonState();
        info_->orphanMorph = 0;
        info_->containerType = FSA_CT_PASS_THROUGH;
        info_->chunkSize = 0;
        return;
    case CT_TYPE_RAID6:
        common();
        info_->containerType = FSA_CT_RAID6;
        if (first_.raid6Layout() == 2)
            info_->containerFlags |= FSA_CF_RAID6_LAYOUT;
        return;
    default:
        FsaThrow(FSA_STS_UNKNOWN_CONTAINER_TYPE);
    }
}

// A morphing drive: its parts from the record's related drives.
void Describer::morph()
{
    info_->containerType = FSA_CT_MORPH;
    info_->morphStatus = 1;
    info_->taskInProgress = 1;
    info_->morphContainer = tagOf(n_);
    struct Link {
        size_t offset;
        tag_FSA_CONTAINER* tag;
    } links[] = {{CTTYPE_RELATED_5, &info_->morphLinkC},   {CTTYPE_RELATED_4, &info_->morphLinkB},
                 {CTTYPE_RELATED_3, &info_->morphLinkA},   {CTTYPE_RELATED_2, &info_->morphDestination},
                 {CTTYPE_RELATED_1, &info_->morphSource}};
    uint32_t count = 0;
    for (const Link& link : links) {
        const uint32_t number = recordWord(link.offset);
        if (number == 0)
            continue;
        *link.tag = tagOf(number);
        checkRoom(count + 1);
        members_.setContainer(count++, *link.tag);
    }
    info_->numberOfElements = count;
    unsigned char label[CT_LABEL_SIZE] = {};
    if (CT_GetName(context_, recordWord(CTTYPE_RELATED_1), label) == FSA_STS_SUCCESS)
        std::memcpy(info_->name, label, sizeof info_->name);
    info_->containerUsage = static_cast<uint32_t>(CT_GetContainerUsage(context_, n_));
    info_->driveLetter = 0;
    info_->diskNumber = -1;
}

void Describer::snapshot()
{
    const bool readWrite = type_ == CT_TYPE_SNAPSHOT_A;
    const uint32_t chunk = static_cast<uint32_t>(recordWord(CTTYPE_CHUNK_SIZE) * SECTOR);
    const uint32_t flags = recordWord(CTTYPE_FLAGS);
    info_->containerType = readWrite ? FSA_CT_SNAPSHOT_RW : FSA_CT_SNAPSHOT_RO;
    info_->snapshotSource = tagOf(recordWord(readWrite ? CTTYPE_RELATED_4 : CTTYPE_RELATED_3));
    members_.setContainer(0, tagOf(recordWord(readWrite ? CTTYPE_RELATED_1 : CTTYPE_RELATED_2)));
    count_ = 1;
    info_->size = record_.sizeBlocks() * SECTOR;
    info_->chunkSize = chunk;
    info_->locked = (flags >> 31) & 1u;
    info_->orphanMorph = (flags >> 7) & 1u;
    info_->containerUsage = static_cast<uint32_t>(CT_GetContainerUsage(context_, n_));
    if (!readWrite && recordByte(CTTYPE_SNAPSHOT_DEAD) != 0)
        info_->containerUsage = FSA_CU_SNAPSHOT_DEAD;
    if (recordByte(CTTYPE_SNAPSHOT_FLAG_A) != 0)
        info_->containerFlags |= FSA_CF_SS_FLAG0;
    if (recordByte(CTTYPE_SNAPSHOT_FLAG_B) != 0)
        info_->containerFlags |= FSA_CF_SS_FLAG1;
}

void Describer::morphLinks()
{
    const Partition& p = first_;
    if (p.morphSourceCtr() == 0 && p.morphDestCtr() == 0 && p.morphLinkBCtr() == 0)
        return;
    info_->morphContainer = tagOf(p.morphCtr());
    info_->taskInProgress = 1;
    struct Link {
        uint32_t number;
        tag_FSA_CONTAINER* tag;
    } links[] = {{p.morphLinkBCtr(), &info_->morphLinkB},     {p.morphLinkACtr(), &info_->morphLinkA},
                 {p.morphDestCtr(), &info_->morphDestination}, {p.morphSourceCtr(), &info_->morphSource},
                 {p.morphLinkCCtr(), &info_->morphLinkC}};
    for (const Link& link : links)
        if (link.number != 0)
            *link.tag = tagOf(link.number);
    if (p.morphSourceCtr() == 0)
        return;
    const uint32_t own = p.containerNumber();
    const struct {
        uint32_t number;
        uint32_t status;
    } roles[] = {{p.morphSourceCtr(), 2}, {p.morphDestCtr(), 3}, {p.morphLinkACtr(), 4}, {p.morphLinkCCtr(), 5},
                 {p.morphLinkBCtr(), 7}};
    for (const auto& role : roles)
        if (own == role.number)
            info_->morphStatus = role.status;
}

// Bit 0 of a partition's state word: the member is in service, as every
// live member is. Bit 7: a mirror half made by quick initialisation.
constexpr uint32_t MEMBER_IN_SERVICE = 0x1u;
constexpr uint32_t HealthyMirrorHalf = MEMBER_IN_SERVICE | 0x80u;

// Stripes over other logical drives: quick initialisation and redundancy
// from the member drives' partitions.
void Describer::stripeOfDrives()
{
    const uint32_t extended = info_->extendedContainerType;
    if (type_ != CT_TYPE_STRIPE || (extended != 13 && extended != 26 && extended != 50))
        return;
    const uint32_t members = std::min(record_.memberCount(), CT_CONTAINER_MAX_MEMBERS);
    for (uint32_t i = 0; i < members; ++i) {
        if (record_.member(i) == 0)
            continue;
        Partition p;
        table_.read(record_.member(i), &p);
        cttype lower;
        uint32_t lowerType = 0;
        if (!CT_GetContainer(context_, p.slice(), &lower, &lowerType)) {
            if (extended == 13)
                info_->raid5IsNotRedundant = 1;
            continue;
        }
        if (extended == 13 && lowerType != CT_TYPE_MIRROR)
            info_->raid5IsNotRedundant = 1;
        const uint32_t lowerMembers = std::min(lower.memberCount(), CT_CONTAINER_MAX_MEMBERS);
        for (uint32_t j = 0; j < lowerMembers; ++j) {
            if (lower.member(j) == 0)
                continue;
            Partition q;
            table_.read(lower.member(j), &q);
            if ((q.mirrorState() & 0x80u) != 0 || (q.stateFlags() & 0x80u) != 0)
                info_->containerIsQuickInit = 1;
            // A mirror half in service, made by quick initialisation or not
            // (bits 0 and 7), is a healthy one: any other state makes the
            // RAID 10 not redundant.
            if (extended == 13 && (q.stateFlags() & ~HealthyMirrorHalf) != 0)
                info_->raid5IsNotRedundant = 1;
        }
    }
}

void Describer::parentLink(const Partition& p)
{
    if (p.lowCtrB() == n_)
        info_->parentContainer = tagOf(p.highCtrB());
    else if (p.lowCtrA() == n_)
        info_->parentContainer = tagOf(p.highCtrA());
}

// The first member that is a partition of a drive.
bool Describer::memberDrive(const Partition& p)
{
    info_->hasDriveMembers = 1;
    if (state_.memberOfAnother) {
        info_->containerUsage = 0;
        info_->parentContainer =
            tagOf(info_->slaveHalfOfMirror != 0 ? p.mirrorCtrNumber2() : p.containerNumber2());
    }
    info_->specialFlagMask = p.specialFlags();
    // Every live member is in service: the drive's redundancy is read from
    // the other bits of the state word.
    const uint32_t state = p.stateFlags() & ~MEMBER_IN_SERVICE;
    if (info_->containerType == FSA_CT_MIRROR || info_->containerType == FSA_CT_RAID1E)
        info_->raid5IsNotRedundant = p.deadMemberMap() != 0 || (state != 0 && (state & 0x80u) == 0) ? 1 : 0;
    if (type_ == CT_TYPE_RAID5 || type_ == CT_TYPE_RAID5_VARIANT || type_ == CT_TYPE_RAID6)
        info_->raid5IsNotRedundant =
            ((state & (1u << 6)) != 0 && (p.mirrorState() & 0x80u) != 0) ? 0 : (state != 0 ? 1 : 0);
    parentLink(p);
    return true;
}

void Describer::drivePlaceholder(uint32_t index, uint32_t count)
{
    members_.setDrive(index, FSA_MEMBER_KIND_PLACEHOLDER, FSA_NO_BUS, 255, FSA_NO_LUN, serial_);
    uint64_t share = info_->size;
    uint32_t dataUnits = 0, allUnits = 0;
    if ((type_ == CT_TYPE_RAID5) && count > 1)
        share = info_->size / (count - 1);
    else if (type_ == CT_TYPE_RAID6 && CT_GetRaid6Geometry(context_, count, &dataUnits, &allUnits))
        // The usable size is the members' shares times data over all units.
        share = static_cast<uint64_t>(static_cast<unsigned __int128>(info_->size) * allUnits /
                                      (static_cast<unsigned __int128>(dataUnits) * count));
    else if ((type_ == CT_TYPE_RAID5_VARIANT || type_ == CT_TYPE_RAID6) && count > 2)
        share = info_->size / (count - 2);
    members_.setExtent(index, 0, share);
    info_->hasDriveMembers = 1;
}

bool Describer::members()
{
    const uint32_t recorded = std::min(record_.memberCount(), CT_CONTAINER_MAX_MEMBERS);
    bool firstDrive = true, firstLogical = true, creation = true;
    uint32_t dead = 0;
    for (uint32_t i = 0; i < count_; ++i) {
        const uint32_t entry = i < recorded ? record_.member(i) : 0;
        Partition p{};
        const bool hasPartition = entry != 0;
        if (hasPartition)
            table_.read(entry, &p);
        if (i < 32 && ((first_.deadMemberMap() >> i) & 1u) != 0)
            ++dead;
        if (!hasPartition || p.slice() == NO_SLICE) {
            if (!state_.overLogicalDrives)
                drivePlaceholder(i, count_);
            continue;
        }
        if (creation) {
            CT_MoveCreationInfo2(&p, info_);
            creation = false;
        }
        if (CtPartitionOnDrive(p)) {
            uint64_t size = 0, maxSize = 0, start = 0;
            uint32_t handle = FSA_NO_DEVICE_HANDLE, a = 0, b = 0;
            CT_GetSliceInfo(context_, p.slice(), &size, &maxSize, &start, &handle, &a, &b);
            FSA_STORAGE_DEVICE device{};
            SCSI_GetStandardID(context_, &device, handle);
            members_.setDevice(i, device);
            members_.setExtent(i, p.startSector() * SECTOR, p.sectorCount() * SECTOR);
            if (firstDrive)
                firstDrive = !memberDrive(p);
            continue;
        }
        const uint32_t lower = p.slice();
        members_.setContainer(i, tagOf(lower));
        if (!firstLogical)
            continue;
        firstLogical = false;
        info_->specialFlagMask = p.specialFlags();
        Partition own;
        if (CT_GetPartitionForContainer(context_, n_, 0, &own, 1) == FSA_STS_SUCCESS)
            parentLink(own);
        if (info_->mirrorStatus != 0 && info_->mirrorStatus != 4)
            continue;
        cttype mirror;
        uint32_t mirrorType = 0;
        if (!CT_GetContainer(context_, lower, &mirror, &mirrorType) || mirrorType != CT_TYPE_MIRROR ||
            mirror.memberCount() == 0 || mirror.member(0) == 0)
            continue;
        Partition half;
        table_.read(mirror.member(0), &half);
        const uint32_t state = half.mirrorState() & 0x7F;
        if (state < 1 || state > 4)
            continue;
        info_->mirrorStatus = mirrorStatusOf(state);
        if (state != 3 && state != 4)
            continue;
        if (half.containerNumber2() == n_) {
            info_->mirrorPartner = tagOf(half.mirrorCtrNumber2());
            info_->slaveHalfOfMirror = 0;
        } else if (half.mirrorCtrNumber2() == n_) {
            info_->mirrorPartner = tagOf(half.containerNumber2());
            info_->slaveHalfOfMirror = 1;
        } else {
            return false;
        }
    }
    if (count_ != 0 && dead == count_)
        CT_ReConfig(context_, 0);
    return true;
}

void Describer::osFields()
{
    if (state_.morphJobRuns || (info_->slaveHalfOfMirror != 0 && info_->mirrorStatus == 3)) {
        info_->containerUsage = 0;
        info_->driveLetter = 0;
        info_->diskNumber = -1;
        info_->maxFileSysExtension = 0;
        return;
    }
    info_->driveLetter = 0; // no drive letters on this platform
    info_->diskNumber = -1;
    uint64_t extension = 0;
    info_->fileSysCanBeExpanded = faos_GetMaxExtensionForFileSys(context_, n_, &extension) > 0 ? 1 : 0;
    info_->maxFileSysExtension = extension;
    info_->partitionNotTakeUpFullDisk =
        faos_DoesFileSystemNotTakeUpFullContainer(context_, n_, static_cast<int>(info_->containerUsage)) != 0 ? 1 : 0;
    if (n_ < faos_ContainerLimit(context_) && !state_.memberOfAnother)
        info_->usedAsBootContainer = faos_CtrIsSystemBootDevice(context_, n_) != 0 ? 1 : 0;
}

CtDescribeResult Describer::run()
{
    const bool isSnapshot = type_ == CT_TYPE_SNAPSHOT_A || type_ == CT_TYPE_SNAPSHOT_B;
    info_->container = tagOf(n_);
    FsaInitContainerInfo(info_);
    info_->blockSize = static_cast<uint32_t>(SECTOR);
    const uint32_t firstEntry = record_.memberCount() != 0 ? record_.member(0) : 0;
    if (firstEntry != 0)
        table_.read(firstEntry, &first_);
    trace_.logToFileV("%s - ctr:%d   partition:%d   devCookie:0x%x   PermFlags:0x%x\n", traceName(type_),
                      static_cast<int>(n_), static_cast<int>(firstEntry), first_.devCookie(),
                      static_cast<unsigned>(first_.permFlags()));
    if ((first_.permFlags() & 0x1u) != 0)
        info_->containerFlags |= FSA_CF_FLAGS1_BIT8;
    if ((first_.permFlags() & 0x2u) != 0)
        info_->containerFlags |= FSA_CF_FLAGS1_BIT7;

    if (type_ == CT_TYPE_MORPH) {
        morph();
        return CtDescribeResult::Described;
    }
    // The record holds 128 member words: a larger count is a broken answer,
    // not something to cut down and describe.
    if (record_.memberCount() > CT_CONTAINER_MAX_MEMBERS)
        FsaThrow(FSA_STS_FAILURE);
    count_ = record_.memberCount();
    if (isSnapshot)
        snapshot();
    else
        byType();
    info_->extendedContainerType = GetExtendedType(context_, n_, type_, &record_);
    if (FsaBit(context_->m_generalInfo.fsaSupportedOptions3, FSA_OPT3_POWER_MANAGEMENT)) {
        const FsaByteReader r = first_.reader();
        info_->pmEnabled = r.u32(PARTITION_POWER_WORDS);
        info_->pmTimer1 = r.u32(PARTITION_POWER_WORDS + 4) / 60;
        info_->pmTimer2 = r.u32(PARTITION_POWER_WORDS + 8) / 60;
        info_->pmTimer3 = r.u32(PARTITION_POWER_WORDS + 12) / 60;
    }
    state_ = stateOf(context_, n_, type_, record_);
    if ((recordByte(CTTYPE_FLAG_BYTE_17) & 0x2u) != 0) {
        info_->containerFlags |= FSA_CF_COPYBACK;
        if (!state_.overLogicalDrives && !isSnapshot)
            ++count_;
    }
    CT_GetContainerDelay(context_, n_, &info_->containerDelay);
    info_->taskInProgress = state_.jobRuns ? 1 : 0;
    if (info_->orphanMorph == 0 && !isSnapshot)
        morphLinks();
    if (!isSnapshot)
        info_->containerUsage = static_cast<uint32_t>(CT_GetContainerUsage(context_, n_));
    info_->numberOfElements = count_;
    checkRoom(count_);
    if (isSnapshot) {
        info_->driveLetter = 0;
        info_->diskNumber = -1;
        info_->usedAsSystemContainer = faos_CtrIsSystemDevice(context_, n_) != 0 ? 1 : 0;
        info_->usedAsBootContainer = faos_CtrIsSystemBootDevice(context_, n_) != 0 ? 1 : 0;
        return CtDescribeResult::Described;
    }
    stripeOfDrives();
    if (type_ == CT_TYPE_MIRROR && info_->mirrorStatus == 0)
        return CtDescribeResult::NotReported;
    if (!members())
        return CtDescribeResult::NotReported;
    if (info_->slaveHalfOfMirror != 0 && info_->mirrorStatus == 4)
        return CtDescribeResult::NotReported;
    if (CT_CheckConflicts(context_, n_) == 0)
        return CtDescribeResult::NotReported;
    unsigned char label[CT_LABEL_SIZE] = {};
    if (CT_GetName(context_, n_, label) == FSA_STS_SUCCESS)
        std::memcpy(info_->name, label, sizeof info_->name);
    else
        std::memset(info_->name, 0, sizeof info_->name);
    osFields();
    info_->badStripeCount = 0;
    if (FsaBit(context_->m_generalInfo.fsaSupportedOptions2, FSA_OPT2_BAD_STRIPES)) {
        _FSA_BAD_STRIPE_ENTRY entry{};
        if (CT_GetBadStripeInfo(context_, n_, &entry) == FSA_STS_SUCCESS)
            info_->badStripeCount = entry.word0; // the entry count
    }
    return CtDescribeResult::Described;
}

} // namespace

CtDescribeResult CtDescribeContainer(FSAAPI_CONTEXT* context, uint32_t number, uint32_t typeCode, const cttype& record,
                                     FSA_CONTAINER_INFO_EXTND* info, uint32_t size)
{
    Describer describer(context, number, typeCode, record, info, size);
    return describer.run();
}
