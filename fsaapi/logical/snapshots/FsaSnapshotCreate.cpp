#include "fsaapi/logical/snapshots/FsaSnapshotCreate.h"

#include "fsaapi/checks/PckContainerChecks.h"
#include "fsaapi/ctrequests/logical/CtContainerRecord.h"
#include "fsaapi/ctrequests/logical/CtLogicalDriveState.h"
#include "fsaapi/ctrequests/logical/FsaCtrOsChange.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/logical/info/CtPhantomContainer.h"
#include "fsaapi/logical/info/CtPhantomNames.h"
#include "fsaapi/os/container/FaosContainerOs.h"
#include "fsaapi/logical/snapshots/FaosContainerSnapshot.h"
#include "fsaapi/logical/snapshots/FsaSnapshot.h"

namespace {

constexpr uint64_t CHECKS_FIRST = 0xD00800000ull;
constexpr uint64_t CHECKS_SECOND = 0x40004450ull;
constexpr FSA_STATUS FSA_STS_NO_SNAPSHOT_SUPPORT = static_cast<FSA_STATUS>(472);
constexpr FSA_STATUS FSA_STS_OTHER_ADAPTER = static_cast<FSA_STATUS>(509);

void checkBoth(FSAAPI_CONTEXT* context, uint32_t source, uint32_t snapshot, uint64_t tests)
{
    PCK_ContainerIs(context, source, tests, FSA_THROW_ON_FAILURE);
    PCK_ContainerIs(context, snapshot, tests, FSA_THROW_ON_FAILURE);
}

tag_FSA_CONTAINER addressOf(FSAAPI_CONTEXT* context, uint32_t number)
{
    tag_FSA_CONTAINER address{};
    address.containerNumber = number;
    address.uniqueId = CtKnownContainerUid(context, number);
    address.adapterSerial = context->m_generalInfo.adapterSerial[0];
    return address;
}

} // namespace

FSA_STATUS FsaSnapshotCreate(FSAAPI_CONTEXT* context, uint32_t operation, const tag_FSA_CONTAINER& source,
                             const tag_FSA_CONTAINER& snapshotDrive, tag_FSA_CONTAINER* pairOut)
{
    if (!FsaBit(context->m_generalInfo.fsaSupportedOptions, 0))
        return FSA_STS_NO_SNAPSHOT_SUPPORT;
    const uint32_t from = source.containerNumber;
    const uint32_t old = snapshotDrive.containerNumber;
    checkBoth(context, from, old, CHECKS_FIRST);
    if (source.adapterSerial != snapshotDrive.adapterSerial)
        return FSA_STS_OTHER_ADAPTER;
    checkBoth(context, from, old, CHECKS_SECOND);
    const uint32_t hidden = CT_GetNextFreeContainer(context, 1, 0);
    if (hidden < context->m_generalInfo.fsaMaxAccessibleContainers)
        return FSA_STS_NO_FREE_HIDDEN_NUMBER;

    FAOS_CTR_REMOVE_BASE* removal = nullptr;
    const FSA_STATUS prepared = FsaPrepareCtrForRemoval(context, old, 0, 0, &removal);
    if (prepared != FSA_STS_SUCCESS)
        return prepared;
    bool moved = false;
    try {
        CT_MoveContainer(context, old, hidden);
        moved = true;
        FA_COPY_ON_WRITE cow{};
        cow.flagged = operation == FSA_SO_CREATE_FLAGGED || operation == FSA_SO_CREATE_PAUSED_FLAGGED ? 1 : 0;
        cow.hiddenNumber = hidden;
        cow.pause = operation == FSA_SO_CREATE_PAUSED || operation == FSA_SO_CREATE_PAUSED_FLAGGED ? 1 : 0;
        const int kind = operation == FSA_SO_CREATE_KIND5 ? FA_SNAPSHOT_KIND5 : FA_SNAPSHOT;
        faos_TakeContainerSnapshot(context, kind, &cow, from, old);
    } catch (FSA_STATUS status) {
        // Put the drive back where it was and give its disk back to the
        // host; the first failure stays the result.
        if (moved) {
            try {
                CT_MoveContainer(context, hidden, old);
            } catch (FSA_STATUS) {
            }
        }
        FsaCtrRemovalComplete(context, old, 1, removal);
        return status;
    }
    // The move succeeded: the old number's disk leaves the host.
    const FSA_STATUS completed = FsaCtrRemovalComplete(context, old, 0, removal);
    if (completed != FSA_STS_SUCCESS)
        return completed;
    faos_ReReadPartitionTable(context, old);
    if (pairOut != nullptr) {
        cttype record{};
        CT_GetContainer(context, from, &record, nullptr);
        const FsaByteReader in = record.reader();
        pairOut[0] = addressOf(context, in.u32(CTTYPE_PAIR_SOURCE));
        pairOut[1] = addressOf(context, in.u32(CTTYPE_PAIR_SNAPSHOT));
    }
    return FSA_STS_SUCCESS;
}
