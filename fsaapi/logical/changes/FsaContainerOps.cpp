// The operations on one logical drive chosen by a code: each checks the
// drive's state, then sends one or a few container requests, bracketed by
// the host's preparation and completion where the host must learn of the
// change.
#include "fsaapi/logical/changes/FsaContainerOps.h"
#include "fsaapi/logical/composite/CtCompositeRequests.h"

#include "fsaapi/context/FsaGeneralInfo.h"
#include "fsaapi/checks/PckContainerChecks.h"
#include "fsaapi/ctrequests/logical/CtContainerRecord.h"
#include "fsaapi/ctrequests/logical/CtContainerUsage.h"
#include "fsaapi/ctrequests/logical/CtDriveRecordRequests.h"
#include "fsaapi/ctrequests/exchange/CtInvalidateCache.h"
#include "fsaapi/ctrequests/logical/CtLogicalDriveState.h"
#include "fsaapi/ctrequests/logical/CtMirrorRequests.h"
#include "fsaapi/ctrequests/logical/FsaCtrOsChange.h"
#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/base/fib/FsaBytes.h"
#include "fsaapi/events/FsaEventRecords.h"
#include "fsaapi/logical/changes/CtClearFileSystem.h"
#include "fsaapi/logical/changes/CtContainerOpsShared.h"
#include "fsaapi/logical/info/CtPhantomContainer.h"

#include <cstring>

namespace {

// Carries out the operations on one logical drive that a numeric code selects, and reads the
// host's use of a drive. The entry point refuses unknown codes and a missing address, then a
// switch runs the state checks and the requests for the code. Failed checks are raised as statuses
// rather than returned, so a request after a check runs just when its tests hold. Operations the
// host must learn of keep a ledger open around the request, and leaving early completes the
// preparations as failed.
constexpr uint32_t MAX_DELAY = 100;
constexpr uint32_t HIGHEST_CODE = 30;
constexpr uint32_t SNAPSHOT_SLOTS = 24;
constexpr uint32_t SNAPSHOT_ENTRY_BYTES = 16;
// A byte offset into the argument block where the slot mask is written, not a mask itself.
constexpr size_t ARGS_SLOT_MASK = 16;
// fsaSupportedOptions: the controller itself keeps the host's view while a
// drive is cleared.
constexpr uint32_t OPT_CLEAR_WITHOUT_HOST = 1u << 25;

// Each set bit of `tests` asks for one condition; the first variant raises on failure, while
// unmet() below reports it and lets the caller choose.
void check(FSAAPI_CONTEXT* context, uint32_t container, uint64_t tests)
{
    PCK_ContainerIs(context, container, tests, FSA_THROW_ON_FAILURE);
}

// True when some test of `tests` does not hold.
bool unmet(FSAAPI_CONTEXT* context, uint32_t container, uint64_t tests)
{
    return PCK_ContainerIs(context, container, tests, FSA_RETURN_ON_FAILURE) != 0;
}

bool multilevel(FSAAPI_CONTEXT* context, uint32_t container)
{
    // A double negative: the drive is multilevel when the top-level test holds.
    return !unmet(context, container, PCK_CTR_TOP_LEVEL);
}

uint32_t argWord(const FSA_CONTAINER_OP_ARGS* args)
{
    // Thrown as FSA_STATUS explicitly, since a bare enumerator would have the enum's type and slip
    // past handlers for FSA_STATUS.
    if (args == nullptr)
        throw FSA_STATUS(FSA_STS_BAD_PARAMETER);
    return FsaByteReader(args->bytes, sizeof args->bytes).u32(0);
}

bool usesHostData(FSAAPI_CONTEXT* context, uint32_t container)
{
    return CtUsageHoldsData(CT_GetContainerUsage(context, container));
}

FSA_STATUS changeReadOnly(FSAAPI_CONTEXT* context, uint32_t number, bool readOnly)
{
    check(context, number, 0x1040084208ull);
    // These further conditions apply just when making a drive read-only, not when lifting it.
    if (readOnly)
        check(context, number, 0x22000000ull);
    CtOsChangeLedger ledger(context);
    // Prepared before the request and completed after it; a status raised in between makes the
    // ledger's destructor report failure to the host.
    ledger.prepareChange(number);
    if (readOnly)
        CT_MakeReadOnly(context, number);
    else
        CT_MakeReadWrite(context, number);
    return ledger.complete();
}

FSA_STATUS setDelay(FSAAPI_CONTEXT* context, uint32_t number, const FSA_CONTAINER_OP_ARGS* args)
{
    // Tested before the argument, so an unknown drive is reported as such even when `args` is
    // null.
    if (CT_CheckConflicts(context, number) == 0)
        return FSA_STS_CONTAINER_NOT_FOUND;
    const uint32_t delay = argWord(args);
    // Both ends are allowed: 0 and 100 pass, 101 is refused.
    if (delay > MAX_DELAY)
        return FSA_STS_CO_DELAY_TOO_LARGE;
    CT_SetMirrorDelay(context, number, delay);
    CtSendContainerEvent(context, FSA_EM_PRIORITY_CHANGE, number);
    return FSA_STS_SUCCESS;
}

// Clears the whole drive, out of the host's sight unless the controller
// keeps the host's view itself.
FSA_STATUS zeroDrive(FSAAPI_CONTEXT* context, uint32_t number)
{
    check(context, number, 0x41084058ull);
    CtOsChangeLedger ledger(context);
    // With the option set nothing is prepared, and complete() on the empty ledger returns success.
    if ((context->m_generalInfo.fsaSupportedOptions & OPT_CLEAR_WITHOUT_HOST) == 0)
        ledger.prepareRemoval(number, 1, 1, false);
    CT_Zero(context, number);
    return ledger.complete();
}

FSA_STATUS promote(FSAAPI_CONTEXT* context, uint32_t number)
{
    check(context, number, 0x4100400Cull);
    // The highest number no real drive holds (a number left only to a
    // phantom counts as free) must lie among the hidden ones.
    const FSA_GENERAL_INFO2& info = context->m_generalInfo;
    // One past the maximum means that no free number was found.
    uint32_t highestFree = info.fsaMaxContainerNumber + 1;
    // Testing before decrementing visits the maximum down to 0 without the unsigned counter
    // wrapping inside the loop.
    for (uint32_t candidate = info.fsaMaxContainerNumber + 1; candidate-- > 0;) {
        cttype record;
        if (!CT_GetContainer(context, candidate, &record, nullptr)) {
            highestFree = candidate;
            break;
        }
    }
    // With a maximum of 63 and 24 accessible drives, a highest free number of 40 passes, 23 is
    // refused because it is not hidden, and 64 means none is free.
    if (highestFree > info.fsaMaxContainerNumber || highestFree < info.fsaMaxAccessibleContainers)
        return FSA_STS_NO_FREE_HIDDEN_NUMBER;
    CT_Promote(context, number);
    return FSA_STS_SUCCESS;
}

FSA_STATUS renumber(FSAAPI_CONTEXT* context, uint32_t number, const FSA_CONTAINER_OP_ARGS* args)
{
    check(context, number, 0x41004048ull);
    const uint32_t destination = argWord(args);
    // A number held by a phantom counts as taken here, unlike in promote().
    if (CT_PhantomOrRealExists(context, destination, 0, 0))
        return FSA_STS_CO_DESTINATION_IN_USE;
    {
        // The block closes the ledger before the drive is shown again: the host must finish
        // removing the old number first. A failed completion is raised, and the new number is then
        // not exposed, although the move has been requested.
        CtOsChangeLedger ledger(context);
        ledger.prepareRemoval(number, 0, 0, false);
        CT_MoveContainer(context, number, destination);
        FsaReturnOrThrow(ledger.complete(), 1);
    }
    return FsaExposeCtrToOs(context, destination, 1);
}

FSA_STATUS changeUserFlags(FSAAPI_CONTEXT* context, uint32_t number, const FSA_CONTAINER_OP_ARGS* args, bool set)
{
    check(context, number, 0x4008);
    // The flags are 16 bits wide, so the upper half of the argument is ignored.
    const uint16_t mask = static_cast<uint16_t>(argWord(args) & 0xFFFFu);
    uint16_t flags = 0;
    CT_ReadUserFlags(context, number, &flags);
    // With flags 0x0005 and mask 0x0004, setting leaves 0x0005 and clearing gives 0x0001. The
    // casts trim the int that the operators produce.
    flags = set ? static_cast<uint16_t>(flags | mask) : static_cast<uint16_t>(flags & ~mask);
    CT_WriteUserFlags(context, number, flags);
    return FSA_STS_SUCCESS;
}

FSA_STATUS synchronise(FSAAPI_CONTEXT* context, uint32_t number)
{
    const bool single = !multilevel(context, number);
    // True when no member is dead, the one case in which a scrub is started.
    if (unmet(context, number, PCK_CTR_HAS_DEAD_MEMBER)) {
        check(context, number, 0x41002000ull);
        if (single)
            CT_ScrubContainer(context, number);
        else
            CT_Scrub2Container(context, number);
        return FSA_STS_SUCCESS;
    }
    // With a dead member nothing is started; the snapshot test just selects which status is
    // returned.
    return unmet(context, number, PCK_CTR_SNAPSHOT) ? static_cast<FSA_STATUS>(FSA_STS_CO_SYNC_NOT_POSSIBLE)
                                                  : FSA_STS_JOB_RUNNING;
}

FSA_STATUS setLabel(FSAAPI_CONTEXT* context, uint32_t number, const FSA_CONTAINER_OP_ARGS* args)
{
    if (args == nullptr)
        return FSA_STS_BAD_PARAMETER;
    check(context, number, 0x41000008ull);
    unsigned char label[CT_LABEL_SIZE];
    // Copies a fixed CT_LABEL_SIZE bytes without looking for a terminator, so the caller must fill
    // the whole field.
    std::memcpy(label, args->bytes, sizeof label);
    return CT_SetName(context, number, label);
}

FSA_STATUS verify(FSAAPI_CONTEXT* context, uint32_t number)
{
    const bool single = !multilevel(context, number);
    check(context, number, 0x41002000ull);
    if (single)
        CT_CheckContainer(context, number);
    else
        CT_Check2Container(context, number);
    return FSA_STS_SUCCESS;
}

FSA_STATUS restore(FSAAPI_CONTEXT* context, const tag_FSA_CONTAINER* address)
{
    const uint32_t number = address->containerNumber;
    // Works the other way round from synchronise(): a dead member is required here.
    if (unmet(context, number, PCK_CTR_HAS_DEAD_MEMBER))
        return FSA_STS_CO_NO_DEAD_MEMBER;
    const FSA_STATUS status = CT_EnableRaid5(context, number, address->uniqueId);
    // Runs before the status is returned, so the cache is invalidated even when the request
    // reports failure.
    CT_InvalidateCache(context);
    return status;
}

FSA_STATUS snapshotSlots(FSAAPI_CONTEXT* context, FSA_CONTAINER_OP_ARGS* args)
{
    // The drive comes from the argument block, not from the address given to FsaContainer, and the
    // same block carries the result back.
    const uint32_t drive = argWord(args);
    // Cleared before the request, so a failure leaves an empty mask instead of the caller's old
    // bytes.
    FsaByteWriter(args->bytes, sizeof args->bytes).u64(ARGS_SLOT_MASK, 0);
    SnapshotMap map;
    std::memset(&map, 0, sizeof map);
    const FSA_STATUS status = CT_GetSSMapInfo(context, drive, &map);
    if (status != FSA_STS_SUCCESS)
        return status;
    const FsaByteReader entries(map.bytes, sizeof map.bytes);
    uint64_t mask = 0;
    for (uint32_t i = 0; i < SNAPSHOT_SLOTS; ++i)
        if (entries.u32(i * SNAPSHOT_ENTRY_BYTES + 4) != 0)
            mask |= 1ull << i;
    FsaByteWriter(args->bytes, sizeof args->bytes).u64(ARGS_SLOT_MASK, mask);
    return FSA_STS_SUCCESS;
}

FSA_STATUS runOperation(FSAAPI_CONTEXT* context, const tag_FSA_CONTAINER* address, uint32_t operation,
                        FSA_CONTAINER_OP_ARGS* args)
{
    const uint32_t number = address->containerNumber;
    switch (operation) {
    case 0:
        check(context, number, 0x8);
        CT_LockContainer(context, number);
        return FSA_STS_SUCCESS;
    case 1:
        check(context, number, 0x48);
        CT_UnlockContainer(context, number);
        return FSA_STS_SUCCESS;
    case 2:
    case 3:
        return changeReadOnly(context, number, operation == 2);
    case FSA_CO_SET_DELAY:
        return setDelay(context, number, args);
    case 5:
        // The clearing codes form a ladder through the fall-throughs. Code 5 alone refuses a drive
        // that holds host data, then shares the checks of 6, which shares those of the plain clear
        // codes. Code 29 enters at the bottom and meets just the check inside zeroDrive().
        check(context, number, 0xD41800000ull);
        if (usesHostData(context, number))
            return FSA_STS_CONTAINER_HOLDS_DATA;
        [[fallthrough]];
    case 6:
        check(context, number, 0xD41800000ull);
        [[fallthrough]];
    case FSA_CO_ZERO_ALWAYS:
    case FSA_CO_CLEAR:
        check(context, number, 0xD41884058ull);
        [[fallthrough]];
    case 29:
        return zeroDrive(context, number);
    case 9:
        return promote(context, number);
    case 10:
    case 11:
    case FSA_CO_DELETE:
    case FSA_CO_DELETE_UNCONDITIONAL:
        return CtContainerDelete(context, address, operation);
    case 14:
        return renumber(context, number, args);
    case 15:
        check(context, number, PCK_CTR_NOT_PASS_THROUGH);
        // The host use is tested on the drive named in `args`, while the check above concerns the
        // addressed drive.
        if (usesHostData(context, argWord(args)))
            return FSA_STS_CONTAINER_HOLDS_DATA;
        [[fallthrough]];
    case 16:
        check(context, number, PCK_CTR_NOT_PASS_THROUGH);
        // Codes 15 and 16 end here when their checks pass; the checks decide just whether an
        // earlier status is given.
        return FSA_STS_NOT_IMPLEMENTED;
    case 18:
        check(context, number, 0x4108400Cull);
        CT_AddLevel(context, number);
        return FSA_STS_SUCCESS;
    case 19:
    case 20:
        return changeUserFlags(context, number, args, operation == 19);
    case FSA_CO_BUILD:
        return synchronise(context, number);
    case FSA_CO_SET_LABEL:
        return setLabel(context, number, args);
    case 23:
        return verify(context, number);
    case 25:
        check(context, number, PCK_CTR_NOT_LOCKED);
        CT_RestartMorph(context, number);
        return FSA_STS_SUCCESS;
    case FSA_CO_RESTORE_CONTAINER:
        return restore(context, address);
    case 30:
        return snapshotSlots(context, args);
    default: // 17, 27 and 28
        return FSA_STS_NOT_IMPLEMENTED;
    }
}

} // namespace

FSA_STATUS FsaContainer(FSA_HANDLE handle, const tag_FSA_CONTAINER* container, uint32_t operation,
                        FSA_CONTAINER_OP_ARGS* args)
{
    return FsaApiCall("FsaContainer", handle, FsaCallNeeds{FsaCallKind::Write},
                      [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        // Codes are judged before the address, so an unknown code with a null address gives the
        // invalid-request status.
        if (operation > HIGHEST_CODE || operation == 24)
            return FSA_STS_INVALID_REQUEST;
        if (container == nullptr)
            return FSA_STS_BAD_PARAMETER;
        return runOperation(context, container, operation, args);
    });
}

FSA_STATUS FsaGetContainerUsage(FSA_HANDLE handle, const tag_FSA_CONTAINER* container, int* usage)
{
    return FsaApiCall("FsaGetContainerUsage", handle, FsaCallNeeds{FsaCallKind::Read},
                      [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (container == nullptr || usage == nullptr)
            return FSA_STS_BAD_PARAMETER;
        // Caught here so that `*usage` holds a defined value on a raised status too; that status
        // is still returned.
        try {
            *usage = CT_GetContainerUsage(context, container->containerNumber);
        } catch (FSA_STATUS status) {
            *usage = FSA_CU_NOT_AVAILABLE;
            return status;
        }
        return FSA_STS_SUCCESS;
    });
}
