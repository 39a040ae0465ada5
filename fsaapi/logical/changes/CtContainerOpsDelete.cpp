// Deleting one logical drive: a drive the controller knows is destroyed by
// request; a drive left only as partitions (a phantom) is removed entry by
// entry, or by clearing its dead partitions.
#include "fsaapi/logical/changes/CtContainerOpsShared.h"

#include "fsaapi/context/FsaGeneralInfo.h"
#include "fsaapi/checks/CtDeadPartitions.h"
#include "fsaapi/checks/PckContainerChecks.h"
#include "fsaapi/ctrequests/adapter/CtConfigRequests.h"
#include "fsaapi/ctrequests/logical/CtContainerRecord.h"
#include "fsaapi/ctrequests/logical/CtContainerUsage.h"
#include "fsaapi/ctrequests/exchange/CtInvalidateCache.h"
#include "fsaapi/ctrequests/logical/CtLogicalDriveState.h"
#include "fsaapi/ctrequests/adapter/CtPhysicalDeviceRequests.h"
#include "fsaapi/ctrequests/logical/CtSsdCachePool.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/devicehandles/ScsiDeviceHandle.h"
#include "fsaapi/events/FsaEventRecords.h"
#include "fsaapi/logical/changes/CtClearFileSystem.h"
#include "fsaapi/logical/changes/CtContainerCacheChecks.h"
#include "fsaapi/logical/changes/CtEndApiTasks.h"
#include "fsaapi/logical/info/CtPhantomContainer.h"
#include "fsaapi/logical/info/CtPhantomPartitionsDelete.h"
#include "fsaapi/logical/info/FsaContainerInfoQueries.h"
#include "fsaapi/logical/changes/FsaContainerOps.h"
#include "fsaapi/partitions/CtPartitionCache.h"
#include "fsaapi/logical/snapshots/FsaSnapshot.h"
#include "fsaapi/logical/snapshots/FsaSnapshotRemove.h"
#include "fsaapi/windows/FsaNtContainerChecks.h"
#include "fsaapi/windows/FsaWindowsHooks.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

constexpr uint32_t SEGMENTS_PER_REQUEST = 20;
constexpr uint32_t SSD_LIST_ROOM = 256;
// fsaSupportedOptions3: the controller deletes stretches of drives in one request.
constexpr uint32_t OPT3_DELETE_PARTITIONS = 1u << 3;

// The drive's information record, sized for the most members a drive has.
struct InfoRecord {
    std::unique_ptr<unsigned char[]> bytes;
    uint32_t size = 0;

    const FSA_CONTAINER_INFO_EXTND& head() const
    {
        return *reinterpret_cast<const FSA_CONTAINER_INFO_EXTND*>(bytes.get());
    }
    // The members the record holds, never more than its buffer carries.
    uint32_t memberCount() const
    {
        const uint32_t room = (size - FSA_CONTAINER_INFO_EXTND_HEAD_SIZE) / FSA_CONTAINER_MEMBER_SIZE;
        return std::min(head().numberOfElements, room);
    }
    FSA_PARTITION member(uint32_t i) const
    {
        FSA_PARTITION entry;
        std::memcpy(&entry, bytes.get() + FSA_CONTAINER_INFO_EXTND_HEAD_SIZE + i * FSA_CONTAINER_MEMBER_SIZE,
                    sizeof entry);
        return entry;
    }
};

// Reads the record of `address`; 91 when the buffer cannot be had, else the
// read's status.
FSA_STATUS readInfo(FSAAPI_CONTEXT* context, const tag_FSA_CONTAINER* address, InfoRecord& record)
{
    const uint64_t size = FSA_CONTAINER_INFO_EXTND_MIN_SIZE +
                          static_cast<uint64_t>(FSA_CONTAINER_MEMBER_SIZE) * context->m_generalInfo.maxLogicalDriveMembers;
    if (size > UINT32_MAX)
        return FSA_STS_OUT_OF_MEMORY;
    record.bytes.reset(new (std::nothrow) unsigned char[size]());
    if (!record.bytes)
        return FSA_STS_OUT_OF_MEMORY;
    record.size = static_cast<uint32_t>(size);
    auto* info = reinterpret_cast<FSA_CONTAINER_INFO_EXTND*>(record.bytes.get());
    const FSA_STATUS status = FsaGetContainerInfo2(context->m_hAdapter, 0, address, info, record.size);
    // A drive the controller no longer reports may live on as partitions:
    // such a phantom is described from them.
    if (status == FSA_STS_CONTAINER_NOT_FOUND && address != nullptr &&
        CT_GetPhantomContainer2(context, address->containerNumber, info, record.size))
        return FSA_STS_SUCCESS;
    return status;
}

bool isSnapshotType(uint32_t type) { return type == FSA_CT_SNAPSHOT_RW || type == FSA_CT_SNAPSHOT_RO; }

bool inSsdCacheList(FSAAPI_CONTEXT* context, uint32_t container)
{
    std::vector<uint32_t> list(SSD_LIST_ROOM, 0);
    uint32_t count = SSD_LIST_ROOM;
    const FSA_STATUS status = CT_GetTembraContainerList(context, list.data(), &count);
    if (status != FSA_STS_SUCCESS && status != FSA_STS_TEMBRA_LIST_UNENDED)
        return false;
    count = std::min(count, SSD_LIST_ROOM);
    return std::find(list.begin(), list.begin() + count, container) != list.begin() + count;
}

// The unique identifier of the drive owning `partition` as its first owner.
uint32_t ownerUid(FSAAPI_CONTEXT* context, const Partition& partition)
{
    uint32_t uid = 0;
    if (CT_GetContainerUIDFromPartition(context, partition.bytes, &uid, 0) != FSA_STS_SUCCESS)
        return 0;
    return uid;
}

// Whether `partition` belongs to the phantom drive: by its unique
// identifier, or, when the drive has none (0, as every unreadable
// identifier also reads), by this adapter's serial and the drive's number,
// so that no other drive without identifier loses its entries.
bool ownedBy(FSAAPI_CONTEXT* context, const Partition& partition, uint32_t container, uint32_t uid, bool secondOwner)
{
    if (uid != 0)
        return ownerUid(context, partition) == uid;
    if (partition.ownerSerial() != context->m_generalInfo.adapterSerial[0])
        return false;
    return partition.containerNumber() == container || (secondOwner && partition.containerNumber2() == container);
}

// Zeroes the live partition entries of a phantom drive. True when the drive
// had live entries (it is then gone); false when it has none left.
bool removeLiveEntries(FSAAPI_CONTEXT* context, uint32_t container, uint32_t uid, bool secondOwner)
{
    CT_RefreshCache(context);
    std::vector<uint32_t> zeroed;
    {
        FsaPartitionCacheLock lock(context);
        bool live = false;
        for (const FSA_PARTITION_CACHE_ELEMENT& element : lock.entries()) {
            if (element.entryKind != FSA_PCE_FREE && element.partition.live() &&
                ownedBy(context, element.partition, container, uid, secondOwner)) {
                live = true;
                break;
            }
        }
        if (!live)
            return false;
        for (const FSA_PARTITION_CACHE_ELEMENT& element : lock.entries()) {
            const Partition& partition = element.partition;
            if (element.entryKind == FSA_PCE_NO_START || FsaPceKindIsFree(element.entryKind))
                continue;
            if (!ownedBy(context, partition, container, uid, secondOwner))
                continue;
            if (secondOwner && partition.containerNumber() != container && partition.containerNumber2() != container)
                continue;
            const uint32_t entry = partition.tableIndex();
            if (std::find(zeroed.begin(), zeroed.end(), entry) != zeroed.end())
                continue;
            CT_PartitionEntryZero(context, entry);
            zeroed.push_back(entry);
        }
    }
    CT_ReConfig(context, 1);
    CT_InvalidateCache(context);
    return true;
}

// Clears the dead partition each present member drive still carries.
void removeDeadMembers(FSAAPI_CONTEXT* context, const InfoRecord& record)
{
    const bool batched = (context->m_generalInfo.fsaSupportedOptions3 & OPT3_DELETE_PARTITIONS) != 0;
    std::vector<QORIO_SEGMENT64_S> batch;
    const auto flush = [&]() {
        if (!batch.empty())
            CT_DeletePartitions(context, static_cast<uint32_t>(batch.size()), batch.data());
        batch.clear();
    };
    for (uint32_t i = 0; i < record.memberCount(); ++i) {
        const FSA_PARTITION member = record.member(i);
        if (member.memberSize == 0)
            continue; // a missing member: nothing left on a drive to clear
        const uint32_t handle = SCSI_GetInternalID(context, &member.device);
        const uint64_t start = member.memberStart / FSA_BLOCK_SIZE;
        const uint64_t blocks = member.memberSize / FSA_BLOCK_SIZE;
        if (!batched) {
            CT_ClearDeadPartition(context, handle, start, blocks);
            continue;
        }
        batch.push_back(QORIO_SEGMENT64_S{handle, 0, start, blocks});
        if (batch.size() == SEGMENTS_PER_REQUEST)
            flush();
    }
    flush();
    CT_ReConfig(context, 1);
    CT_InvalidateCache(context);
}

// A snapshot pair whose partner drive can no longer be read.
bool partnerGone(FSAAPI_CONTEXT* context, const InfoRecord& record)
{
    if (!isSnapshotType(record.head().containerType))
        return false;
    const tag_FSA_CONTAINER partner = record.head().snapshotSource;
    if (partner.containerNumber == FSA_CONTAINER_NONE)
        return false;
    InfoRecord other;
    return readInfo(context, &partner, other) == FSA_STS_CONTAINER_NOT_FOUND;
}

// The drive's unique identifier as the controller knows it, else as the
// record or the caller's address carry it.
uint32_t driveUid(FSAAPI_CONTEXT* context, const FSA_CONTAINER_INFO_EXTND& info, const tag_FSA_CONTAINER& address)
{
    uint32_t uid = 0;
    if (CTGetUid(context, address.containerNumber, &uid) != 0 && uid != 0)
        return uid;
    return info.container.uniqueId != 0 ? info.container.uniqueId : address.uniqueId;
}

FSA_STATUS deleteDrive(FSAAPI_CONTEXT* context, const tag_FSA_CONTAINER* address, uint32_t code,
                       CtOsChangeLedger& ledger)
{
    const uint32_t number = address->containerNumber;
    InfoRecord record;
    const FSA_STATUS read = readInfo(context, address, record);
    if (read != FSA_STS_SUCCESS)
        return read;
    const FSA_CONTAINER_INFO_EXTND& info = record.head();
    const bool hidden = CtContainerIsHidden(context, number);

    int force = code == FSA_CO_DELETE_UNCONDITIONAL ? 1 : 0;
    if (force == 0 && !hidden) {
        int32_t ftDisk = 0;
        const FSA_STATUS ft = FsaNTCheckFTDiskOnContainer(context->m_hAdapter, address, &ftDisk);
        if (ft != FSA_STS_SUCCESS)
            return ft;
        if (ftDisk != 0)
            return FSA_STS_CO_FT_DISK;
        PCK_ContainerIs(context, number, 0xD00800000ull, FSA_THROW_ON_FAILURE);
    }

    const int usage = CT_GetContainerUsage(context, number);
    const bool unusedHidden = hidden && (usage == FSA_CU_NONE || usage == FSA_CU_NOT_AVAILABLE);
    if (unusedHidden) {
        force = 1;
    } else {
        PCK_ContainerIs(context, number, 0x8, FSA_THROW_ON_FAILURE);
        if (force == 0)
            PCK_ContainerIs(context, number, 0x40080040ull, FSA_THROW_ON_FAILURE);
        const uint32_t partner = info.morphContainer.containerNumber;
        if (partner != FSA_CONTAINER_NONE && partner != number)
            return FSA_STS_CO_RECONFIGURE_PARTNER;
    }
    if ((code == 10 || code == 11) && (usage == FSA_CU_UNKNOWN || CtUsageHoldsData(usage)))
        return FSA_STS_CONTAINER_HOLDS_DATA;

    // Whether the controller knows the drive: asked directly, since the
    // state check also fails (as if the drive existed) for a number beyond
    // the adapter's range, where only a phantom can be.
    uint32_t type = 0;
    cttype container;
    const bool exists = CT_GetContainer(context, number, &container, &type);
    const bool phantom = !exists && CT_PhantomOrRealExists(context, number, 0, 0);
    if (!exists && !phantom && !inSsdCacheList(context, number))
        return FSA_STS_CONTAINER_NOT_FOUND;

    // Every refusal is behind us; from here on the drive is changed.
    if (force != 0 && !hidden)
        FsaReturnOrThrow(EndAllApiTasksOnContainer(context, number, 1), 1);
    if (exists && isSnapshotType(type)) {
        // The pair is taken apart first, through its source; what is left
        // at this number is then an ordinary drive.
        tag_FSA_CONTAINER source = *address;
        if (type == FSA_CT_SNAPSHOT_RO)
            source.containerNumber = container.reader().u32(CTTYPE_PAIR_SOURCE);
        FsaReturnOrThrow(FsaSnapshotRemove(context, code == FSA_CO_DELETE_UNCONDITIONAL ? FSA_SO_REMOVE_ALWAYS
                                                                                          : FSA_SO_REMOVE,
                                           source),
                         1);
        CT_InvalidateCache(context);
    }
    const bool byPartitions = phantom;
    if (exists && PCK_ContainerIs(context, number, PCK_CTR_NO_SCRUB_TASK, FSA_RETURN_ON_FAILURE) == 0)
        ledger.prepareRemoval(number, 1, force, true);
    if (phantom)
        ledger.prepareRemoval(number, 1, force, true);

    if (usage != FSA_CU_NONE && usage != FSA_CU_NOT_AVAILABLE && usage != FSA_CU_UNKNOWN) {
        try {
            CT_ClearFileSystem(context, number, 0);
        } catch (FSA_STATUS) {
            // The drive goes anyway; its old start only matters to the host.
        }
    }

    const uint32_t uid = driveUid(context, info, *address);
    const bool secondOwner = info.parentContainer.containerNumber != FSA_CONTAINER_NONE &&
                             info.hasDriveMembers == 0;
    if (byPartitions && removeLiveEntries(context, number, uid, secondOwner)) {
        // the entries are gone, and with them the drive
    } else if (!byPartitions) {
        const uint8_t major = context->m_generalInfo.firmwareRevision.major;
        if (major <= 2 && CT_CheckConflicts(context, number) == 0)
            return FSA_STS_CONTAINER_NOT_VALID;
        const bool byUid = major > 2 && info.containerType != FSA_CT_PASS_THROUGH;
        CT_DestroyContainer(context, byUid ? uid : number, static_cast<uint32_t>(force), byUid ? 1u : 0u);
    } else if (partnerGone(context, record)) {
        FsaReturnOrThrow(deletePhantomContainerPartitions(context->m_hAdapter, number), 1);
    } else {
        removeDeadMembers(context, record);
    }

    if (byPartitions) {
        CtSendContainerEvent(context, FSA_EM_CONTAINER_DELETE, number);
        SignalWatchDog();
    }
    return FSA_STS_SUCCESS;
}

} // namespace

FSA_STATUS CtContainerDelete(FSAAPI_CONTEXT* context, const tag_FSA_CONTAINER* container, uint32_t code)
{
    FsaApiEntryExit trace("CtContainerDelete");
    CtOsChangeLedger ledger(context);
    const FSA_STATUS status = deleteDrive(context, container, code, ledger);
    if (status != FSA_STS_SUCCESS)
        return status; // the ledger completes what was prepared as failed
    return ledger.complete();
}
