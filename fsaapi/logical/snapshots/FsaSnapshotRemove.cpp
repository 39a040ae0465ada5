#include "fsaapi/logical/snapshots/FsaSnapshotRemove.h"

#include "fsaapi/checks/CheckStatuses.h"
#include "fsaapi/checks/PckContainerChecks.h"
#include "fsaapi/ctrequests/adapter/CtConfigRequests.h"
#include "fsaapi/ctrequests/logical/CtContainerRecord.h"
#include "fsaapi/ctrequests/logical/CtDriveRecordRequests.h"
#include "fsaapi/ctrequests/exchange/CtInvalidateCache.h"
#include "fsaapi/ctrequests/logical/CtLogicalDriveState.h"
#include "fsaapi/ctrequests/logical/FsaCtrOsChange.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/events/FsaEventRecords.h"
#include "fsaapi/logical/changes/CtClearFileSystem.h"
#include "fsaapi/logical/changes/CtContainerOpsShared.h"
#include "fsaapi/logical/info/CtPhantomPartitionsDelete.h"
#include "fsaapi/logical/info/FsaContainerInfo.h"
#include "fsaapi/logical/info/FsaContainerInfoBuffer.h"
#include "fsaapi/os/container/FaosContainerOs.h"
#include "fsaapi/os/services/FaosServices.h"
#include "fsaapi/partitions/CtPartitionCache.h"
#include "fsaapi/logical/snapshots/FsaSnapshot.h"
#include "fsaapi/windows/FsaWindowsHooks.h"


namespace {

constexpr uint32_t BACKING_CHECKS = 50;
constexpr uint32_t BACKING_CHECK_INTERVAL_MS = 20;
// A source whose disk the host never presented completes with this.
constexpr FSA_STATUS FSA_STS_SOURCE_NOT_PRESENTED = static_cast<FSA_STATUS>(119);

struct SnapshotPair {
    uint32_t source = FSA_CONTAINER_NONE;
    uint32_t snapshot = FSA_CONTAINER_NONE;
    uint32_t backing = FSA_CONTAINER_NONE;
    uint32_t hidden = FSA_CONTAINER_NONE;
    bool fromRecord = false;
};

bool named(uint32_t number) { return number != FSA_CONTAINER_NONE; }

// A hidden drive of the pair lies beyond the drives the host can reach;
// any other number is no backing drive and is never moved or cleared.
uint32_t hiddenOrNone(const FSAAPI_CONTEXT* context, uint32_t number)
{
    const FSA_GENERAL_INFO2& info = context->m_generalInfo;
    if (number < info.fsaMaxAccessibleContainers || number > info.fsaMaxContainerNumber)
        return FSA_CONTAINER_NONE;
    return number;
}

bool exists(FSAAPI_CONTEXT* context, uint32_t number)
{
    return PCK_ContainerIsRet(context, number, PCK_CTR_NOT_EXISTING, nullptr) == FsaCheckStatus::ContainerExists;
}

// The pair from the drive's description record, else from its information
// record (which names the partner only).
SnapshotPair findPair(FSAAPI_CONTEXT* context, uint32_t number)
{
    SnapshotPair pair;
    cttype record{};
    if (CT_GetContainer(context, number, &record, nullptr)) {
        const FsaByteReader in = record.reader();
        pair.backing = hiddenOrNone(context, in.u32(CTTYPE_PAIR_BACKING));
        pair.hidden = hiddenOrNone(context, in.u32(CTTYPE_PAIR_HIDDEN));
        pair.source = in.u32(CTTYPE_PAIR_SOURCE);
        pair.snapshot = in.u32(CTTYPE_PAIR_SNAPSHOT);
        pair.fromRecord = true;
        // A record cut short by a small FIB reads zeros there: only a record
        // that names the drive itself names its pair.
        if (pair.source == number || pair.snapshot == number)
            return pair;
        pair = SnapshotPair{};
    }
    tag_FSA_CONTAINER address{};
    address.containerNumber = number;
    address.adapterSerial = context->m_generalInfo.adapterSerial[0];
    FsaContainerInfoBuffer buffer;
    FsaReturnOrThrow(FsaReadContainerInfo(context, address, buffer), 1);
    const FSA_CONTAINER_INFO_EXTND* info = buffer.info();
    const uint32_t partner = info->snapshotSource.containerNumber;
    if (info->containerType == FSA_CT_SNAPSHOT_RW) {
        pair.source = number;
        pair.snapshot = partner;
    } else {
        pair.source = partner;
        pair.snapshot = number;
    }
    return pair;
}

// Waits for the backing drive to be present and unlocked; false when it
// never appeared (the pair is half gone).
bool waitForBacking(FSAAPI_CONTEXT* context, uint32_t backing)
{
    for (uint32_t check = 0; check < BACKING_CHECKS; ++check) {
        if (check != 0)
            faos_Sleep(BACKING_CHECK_INTERVAL_MS);
        if (exists(context, backing) &&
            PCK_ContainerIsRet(context, backing, PCK_CTR_NOT_LOCKED, nullptr) == FSA_STS_SUCCESS)
            return true;
    }
    if (!exists(context, backing))
        return false;
    PCK_ContainerIs(context, backing, PCK_CTR_NOT_LOCKED, FSA_THROW_ON_FAILURE);
    return true;
}

// Clears what the pair's hidden drives left behind as partitions, and tells
// of each hidden drive that went.
void clearHiddenLeftovers(FSAAPI_CONTEXT* context, const SnapshotPair& pair)
{
    uint32_t gone[2];
    uint32_t count = 0;
    for (uint32_t hidden : {pair.backing, pair.hidden}) {
        if (named(hidden) && deletePhantomContainerPartitions(context->m_hAdapter, hidden) == FSA_STS_SUCCESS)
            gone[count++] = hidden;
    }
    CT_ReConfig(context, 1);
    CT_RefreshCache(context);
    for (uint32_t i = 0; i < count; ++i) {
        CtSendContainerEvent(context, FSA_EM_CONTAINER_DELETE, gone[i]);
        SignalWatchDog();
    }
}

// Prepares the snapshot drive's disk for removal; a forced retry for the
// unconditional form, whose failure is borne when the backing drive is gone.
FSA_STATUS prepareRemoval(FSAAPI_CONTEXT* context, uint32_t operation, uint32_t snapshot, bool backingGone,
                          FAOS_CTR_REMOVE_BASE** removal)
{
    FSA_STATUS status = FsaPrepareCtrForRemoval(context, snapshot, 0, 0, removal);
    if (status == FSA_STS_SUCCESS || operation != FSA_SO_REMOVE_ALWAYS)
        return status;
    status = FsaPrepareCtrForRemoval(context, snapshot, 0, 1, removal);
    if (status != FSA_STS_SUCCESS && backingGone) {
        *removal = nullptr;
        return FSA_STS_SUCCESS;
    }
    return status;
}

} // namespace

FSA_STATUS FsaSnapshotRemove(FSAAPI_CONTEXT* context, uint32_t operation, const tag_FSA_CONTAINER& drive)
{
    FsaApiEntryExit trace("FsaSnapshotRemove");
    const uint32_t number = drive.containerNumber;
    if (exists(context, number)) {
        PCK_ContainerIs(context, number, PCK_CTR_SNAPSHOT, FSA_THROW_ON_FAILURE);
        if (operation == FSA_SO_REMOVE)
            PCK_ContainerIs(context, number, PCK_CTR_NO_TASK, FSA_THROW_ON_FAILURE);
    }
    const SnapshotPair pair = findPair(context, number);
    if (!named(pair.snapshot))
        return static_cast<FSA_STATUS>(185);
    const bool givenSource = number == pair.source;
    const bool backingGone = !named(pair.backing) || !waitForBacking(context, pair.backing);

    FAOS_CTR_REMOVE_BASE* removal = nullptr;
    const FSA_STATUS prepared = prepareRemoval(context, operation, pair.snapshot, backingGone, &removal);
    if (prepared != FSA_STS_SUCCESS)
        return prepared;
    try {
        CT_RemoveSnapshot(context, pair.snapshot);
        // The backing drive goes back to the number the snapshot freed; when
        // it is gone, or the number is still taken, the pair's hidden drives
        // are cleared away instead.
        if (!named(pair.backing) || !exists(context, pair.backing) || exists(context, pair.snapshot)) {
            clearHiddenLeftovers(context, pair);
        } else {
            CT_MoveContainer(context, pair.backing, pair.snapshot);
            // The drive now back at the snapshot's number holds copied-away
            // blocks of the source; its first blocks are cleared so the host
            // finds no stale file system there. The source itself keeps its
            // data.
            if (givenSource && pair.fromRecord)
                CT_ClearFileSystem(context, pair.snapshot, 1);
        }
    } catch (FSA_STATUS status) {
        if (removal != nullptr)
            FsaCtrRemovalComplete(context, pair.snapshot, 1, removal);
        return status;
    }
    if (removal != nullptr) {
        const FSA_STATUS completed = FsaCtrRemovalComplete(context, pair.snapshot, 0, removal);
        if (completed != FSA_STS_SUCCESS && !(givenSource && completed == FSA_STS_SOURCE_NOT_PRESENTED))
            return completed;
    }
    faos_ReReadPartitionTable(context, pair.snapshot);
    return FSA_STS_SUCCESS;
}
