// The operations of a firmware-API controller's logical drive that act on
// its container: initialise, scrub and check, the SSD-cache preferences,
// power management, the swap to number 0, stripe size and size increase
// (migrations), forcing it back online, snapshots and the dirty-data query.
// Each is one or two firmware-API requests in the FSA call frame; none of
// them changes the drive object itself. Framework-family drives answer -1.
#include "RaidModel/Implementation/Qor/objects/logical/QorBasicLogicalDrive.h"

#include "RaidLib/types/Addr.h"
#include "RaidLib/types/ChunkSpec.h"
#include "RaidLib/debug/StorDebug.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorOperationChecks.h"
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaCallFrame.h"
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaRequestBuffers.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/translations/fsa/QorFsaValueMaps.h"
#include "RaidModel/Implementation/Qor/objects/logical/fsa/QorLogicalDriveInfo.h"
#include "RaidModel/Implementation/Qor/objects/logical/QorDriveAddresses.h"
#include "fsaapi/base/fib/FsaBytes.h"
#include "fsaapi/drivesets/FsaDriveSets.h"
#include "fsaapi/logical/changes/FsaContainerCacheSettings.h"
#include "fsaapi/logical/changes/FsaContainerOps.h"
#include "fsaapi/logical/changes/FsaContainerPower.h"
#include "fsaapi/logical/changes/FsaForceOnlineContainer.h"
#include "fsaapi/logical/changes/FsaSwapContainer.h"
#include "fsaapi/morph/FsaMorphContainer.h"
#include "fsaapi/logical/snapshots/FsaSnapshot.h"
#include "fsaapi/logical/changes/CtContainerOpsShared.h"

namespace {

// Runs a logical drive's container operations against the firmware API. Each public method goes
// through fsaContainerCall(), directly or by way of containerOperation() or powerManagement(); it
// finds the container in the cached description and hands it to the method's body. The body checks
// its arguments, opens a write handle, sends the request and lets call.check() put the status into
// the result. The dirty-data query differs in using the controller's handle. Snapshots also
// involve a second drive, found through the controller's children.
constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorBasicLogicalDrive";

constexpr uint32_t FSA_CO_SCRUB = 21;
constexpr uint32_t FSA_CO_CHECK = 23;
constexpr FSA_STATUS FSA_STS_DIRTY_DATA = 639;
constexpr FSA_STATUS FSA_STS_DIRTY_DATA_FLUSHING = 640;
// Size in bytes of the buffer createSnapshot() lends to the firmware call.
constexpr size_t SnapshotAnswerSize = 40;

// The drive's snapshot type: 0 none, 1 the source of a snapshot, 2 the
// snapshot itself.
constexpr int32_t SnapshotNone = 0;
// Type 1, the source, needs no constant: removeSnapshot() treats whatever is neither 0 nor 2 as
// the source side.
constexpr int32_t SnapshotIsTarget = 2;

// The container of a drive's cached description; null for a drive without
// one.
const tag_FSA_CONTAINER* containerOf(const QorLogicalDriveInfo* info)
{
    // Both steps can be missing, the drive's description or the container info inside it, and
    // either gives null. The pointer refers into the description and is valid only as long as that
    // is.
    const FSA_CONTAINER_INFO_EXTND* description = info != nullptr ? info->getContainerInfo() : nullptr;
    return description != nullptr ? &description->container : nullptr;
}

// Can be used unchecked inside a fsaContainerCall() body: the frame has already found a container,
// which proves that this description exists.
const FSA_CONTAINER_INFO_EXTND* descriptionOf(const QorLogicalDriveInfo* info)
{
    return info != nullptr ? info->getContainerInfo() : nullptr;
}

FSA_CONTAINER_OP_ARGS operandWord(uint32_t value)
{
    // The argument block is cleared first, so everything after the one 32-bit word at offset 0 is
    // zero.
    FSA_CONTAINER_OP_ARGS args{};
    FsaByteWriter(args.bytes, sizeof args.bytes).u32(0, value);
    return args;
}

} // namespace

// The frame of every operation below: the description's container or the
// refusal, then `body(call, container)`.
template <class Body> Ret QorBasicLogicalDrive::fsaContainerCall(const char* operation, Body&& body)
{
    // The body runs inside the call frame and reports through call; its own return value is not
    // used. A plain return in a body therefore ends the operation with whatever the result holds
    // by then.
    return runFsaCall(operation, SourceFile, __LINE__, this, [&](FsaCallScope& call) {
        const tag_FSA_CONTAINER* container = containerOf(description);
        // Checked once here, so the bodies can take the container by reference and need no null
        // test of their own.
        if (container == nullptr) {
            call.badParameter(__LINE__, "pLogicalDriveInfo==NULL", 0);
            return;
        }
        body(call, *container);
    });
}

Ret QorBasicLogicalDrive::initializeLogicalDrive(EnumInitMethod method, EnumPriorityLevel /*priority*/)
{
    return fsaContainerCall("QorBasicLogicalDrive::initializeLogicalDrive()",
                            [&](FsaCallScope& call, const tag_FSA_CONTAINER& container) {
        // Clearing is the one method offered through this call; others are refused before a handle
        // is opened. The priority argument has no effect.
        if (method != INIT_CLEAR) {
            call.badParameter(__LINE__, "methodIN != INIT_CLEAR", 0);
            return;
        }
        FSA_HANDLE handle = call.openWriteHandle(__LINE__);
        if (handle != nullptr)
            call.check(__LINE__, "FsaContainer(x,x,FSA_CO_ZERO_ALWAYS,x)",
                       FsaContainer(handle, &container, FSA_CO_ZERO_ALWAYS, nullptr));
    });
}

Ret QorBasicLogicalDrive::containerOperation(const char* operation, uint32_t code)
{
    // Shared by operations that differ only in their code and take no operands, hence the null
    // argument block. The operation name is what distinguishes them in the trace, as the check
    // label is the same for both.
    return fsaContainerCall(operation, [&](FsaCallScope& call, const tag_FSA_CONTAINER& container) {
        FSA_HANDLE handle = call.openWriteHandle(__LINE__);
        if (handle != nullptr)
            call.check(__LINE__, "FsaContainer(x,x,x,x)", FsaContainer(handle, &container, code, nullptr));
    });
}

Ret QorBasicLogicalDrive::synchronize()
{
    return containerOperation("QorBasicLogicalDrive::synchronize()", FSA_CO_SCRUB);
}

Ret QorBasicLogicalDrive::verify() { return containerOperation("QorBasicLogicalDrive::verify()", FSA_CO_CHECK); }

Ret QorBasicLogicalDrive::setPreferredTembraWriteCache(EnumTembraWriteCachePreferredSetting setting,
                                                       EnumTembraWriteCachePolicySetting policy)
{
    return fsaContainerCall("QorBasicLogicalDrive::setPreferredTembraWriteCache()",
                            [&](FsaCallScope& call, const tag_FSA_CONTAINER& container) {
        FSA_HANDLE handle = call.openWriteHandle(__LINE__);
        if (handle == nullptr)
            return;
        // The handle is already open at this point, so if it cannot be opened, that is what ends
        // the call, even when the arguments are out of range too.
        if (setting < 1 || setting > 3) {
            call.badParameter(__LINE__, "Unknown value passed for read cache setting", 0);
            return;
        }
        // Zero is a valid policy but not a valid setting: setting 1 with policy 0 passes, setting
        // 0 with policy 0 does not. The two ranges also keep the casts to a byte below from losing
        // anything.
        if (policy < 0 || policy > 4) {
            call.badParameter(__LINE__, "Unknown value passed for write cache setting", 0);
            return;
        }
        call.check(__LINE__, "setPreferredTembraWriteCache()",
                   FsaContainerSetTembraWriteCacheSettings(handle, container.containerNumber,
                                                           static_cast<uint8_t>(setting),
                                                           static_cast<uint8_t>(policy)));
    });
}

Ret QorBasicLogicalDrive::setTembraPreferredCache(EnumTembraPreferredSetting setting)
{
    return fsaContainerCall("QorBasicLogicalDrive::setTembraPreferredCache()",
                            [&](FsaCallScope& call, const tag_FSA_CONTAINER& container) {
        FSA_HANDLE handle = call.openWriteHandle(__LINE__);
        if (handle == nullptr)
            return;
        if (setting != 1 && setting != 2) {
            call.badParameter(__LINE__, "Unknown value passed for read cache setting", 0);
            return;
        }
        // The firmware value is one lower than the setting: 1 is sent as 0 and 2 as 1. The check
        // above leaves no third value that could fall into the 0 branch.
        call.check(__LINE__, "setTembraPreferredCache()",
                   FsaContainerSetITPCacheSettings(handle, container.containerNumber, setting == 2 ? 1 : 0));
    });
}

// One request carries the switch and the three timers together, so a caller that wants to change
// just one of them must supply the others as well. The timers are sent as 32-bit values.
Ret QorBasicLogicalDrive::powerManagement(const char* operation, bool enabled, uint64_t standby, uint64_t off,
                                          uint64_t verifyTimer)
{
    return fsaContainerCall(operation, [&](FsaCallScope& call, const tag_FSA_CONTAINER& container) {
        FSA_HANDLE handle = call.openWriteHandle(__LINE__);
        if (handle != nullptr)
            call.check(__LINE__, "FsaContainerSetPowerManagement()",
                       FsaContainerSetPowerManagement(handle, container.containerNumber, enabled ? 1 : 0,
                                                      static_cast<uint32_t>(standby), static_cast<uint32_t>(off),
                                                      static_cast<uint32_t>(verifyTimer)));
    });
}

Ret QorBasicLogicalDrive::setPMTimers(unsigned long standby, unsigned long off, unsigned long verifyTimer)
{
    // Passes true for the switch, so setting timers also turns power management on for the
    // container.
    return powerManagement("QorBasicLogicalDrive::setPMTimers()", true, standby, off, verifyTimer);
}

Ret QorBasicLogicalDrive::setPMEnabled(bool enabled)
{
    // The timers come from the drive's own fields, because the request would otherwise overwrite
    // them with something else. They are sent when switching off, too.
    return powerManagement("QorBasicLogicalDrive::setPMEnabled()", enabled, pmStandbyTimer, pmOffTimer,
                           pmVerifyTimer);
}

Ret QorBasicLogicalDrive::containerSwapDrives()
{
    return fsaContainerCall("QorBasicLogicalDrive::containerSwapDrives()",
                            [&](FsaCallScope& call, const tag_FSA_CONTAINER& container) {
        FSA_HANDLE handle = call.openWriteHandle(__LINE__);
        // Only the container's own number is passed; the other side of the swap is not an
        // argument.
        if (handle != nullptr)
            call.check(__LINE__, "containerSwapDrives()", FsaContainerSwapDrives(handle, container.containerNumber));
    });
}

Ret QorBasicLogicalDrive::setStripeSize(EnumStripeSize stripe)
{
    return fsaContainerCall("QorBasicLogicalDrive::setStripeSize()",
                            [&](FsaCallScope& call, const tag_FSA_CONTAINER& container) {
        const FSA_CONTAINER_INFO_EXTND* info = descriptionOf(description);
        FSA_HANDLE handle = call.openWriteHandle(__LINE__);
        // A migration that changes the stripe size alone: no devices are added, so the count is 0
        // and the array null, and the new size is 0. Container type and block size are repeated
        // from the cached description.
        if (handle != nullptr)
            call.check(__LINE__, "FsaMorphContainer()",
                       FsaMorphContainer(handle, &container, static_cast<uint32_t>(info->extendedContainerType), 0,
                                         nullptr, getFsaStripeSize(stripe), 0, 0, info->blockSize));
    });
}

Ret QorBasicLogicalDrive::increaseSize(std::vector<ChunkSpec>& chunks, EnumPriorityLevel priority)
{
    return fsaContainerCall("QorBasicLogicalDrive::increaseSize()",
                            [&](FsaCallScope& call, const tag_FSA_CONTAINER& container) {
        const FSA_CONTAINER_INFO_EXTND* info = descriptionOf(description);
        FSA_HANDLE handle = call.openWriteHandle(__LINE__);
        if (handle == nullptr)
            return;
        // Turns the chunks into the firmware's device array. It must outlive the migration request
        // below, which reads the array through devices.get().
        FsaStorageDeviceArrayGrabber devices(controller, chunks, call.result());
        // The first chunk alone gives the new size, converted by a factor of 512: a chunk size of
        // 2048 becomes 1048576. The list must hold at least one chunk, since front() has no value
        // for an empty one.
        const uint64_t newSize = chunks.front().size * 512;
        // The counterpart of setStripeSize(): devices and size are given, while the stripe size is
        // 0. If the migration is refused, the method stops, and no delay is set for a task that
        // was not started.
        if (!call.check(__LINE__, "FsaMorphContainer()",
                        FsaMorphContainer(handle, &container, static_cast<uint32_t>(info->extendedContainerType),
                                          static_cast<uint32_t>(devices.count()), devices.get(), 0, newSize, 0,
                                          info->blockSize)))
            return;
        // The new space is there; a delay that does not take is only noted.
        FSA_CONTAINER_OP_ARGS delay = operandWord(getFsaDelay(priority));
        // The status is kept away from call.check(), so a failure here goes to the log and the
        // result still reports the successful migration.
        const FSA_STATUS status = FsaContainer(handle, &container, FSA_CO_SET_DELAY, &delay);
        if (status != FSA_STS_SUCCESS)
            QorErrorPrintf(SourceFile, __LINE__, "FsaContainer(x, x, FSA_CO_SET_DELAY, x), fsaStatus=%d", status);
    });
}

Ret QorBasicLogicalDrive::setState(EnumLogicalDeviceState stateIN, EnumLogicalDeviceFOCmd command,
                                   unsigned long value)
{
    return fsaContainerCall("QorBasicLogicalDrive::setState()",
                            [&](FsaCallScope& call, const tag_FSA_CONTAINER& container) {
        // The refused state is passed along as the bad value, so the caller can see what was asked
        // for.
        if (stateIN != LD_STATE_OPTIMAL) {
            call.badParameter(__LINE__, "Logical drives can only be forced into the OKAY state",
                              static_cast<int>(stateIN));
            return;
        }
        FSA_HANDLE handle = call.openWriteHandle(__LINE__);
        if (handle == nullptr)
            return;
        // A non-zero command selects a different request, sent once for the drive's own container.
        // It returns before the member-by-member restore, and value matters only on this path.
        if (command != 0) {
            call.check(__LINE__, "FsaContainerForceOnline(x, x, x)",
                       FsaContainerForceOnline(handle, &container, static_cast<uint32_t>(command),
                                               static_cast<uint32_t>(value)));
            return;
        }
        // A container of containers is restored member by member; every
        // member is tried, the first failure is the one reported.
        std::vector<const tag_FSA_CONTAINER*> targets;
        // A drive without second-level members is its own single target. Otherwise the outer
        // container is not in the list, only its members are.
        if (secondLevel.empty())
            targets.push_back(&container);
        // Members without a cached container are left out, so the loop below never sees a null
        // target.
        for (const QorLogicalDriveInfo* member : secondLevel)
            if (const tag_FSA_CONTAINER* c = containerOf(member))
                targets.push_back(c);
        bool failed = false;
        for (const tag_FSA_CONTAINER* target : targets) {
            const FSA_STATUS status = FsaContainer(handle, target, FSA_CO_RESTORE_CONTAINER, nullptr);
            // A container with no dead member has nothing to restore and counts as success. Once
            // failed is set, later statuses are ignored but their requests are still sent: with
            // failure, success, failure, all three are tried and the first status is reported.
            if (status == FSA_STS_SUCCESS || status == FSA_STS_CO_NO_DEAD_MEMBER || failed)
                continue;
            failed = true;
            call.check(__LINE__, "FsaContainer(x, x, FSA_CO_RESTORE_CONTAINER, NULL)", status);
        }
    });
}

Ret QorBasicLogicalDrive::createSnapshot(const Addr& target, bool backup)
{
    return fsaContainerCall("QorBasicLogicalDrive::createSnapshot()",
                            [&](FsaCallScope& call, const tag_FSA_CONTAINER& container) {
        // Looked up before the feature test, but judged after it: on a controller without
        // snapshots the answer is the missing feature, even if the target address is wrong as
        // well.
        RaidObject* object = controller != nullptr ? controller->getChild(target, true) : nullptr;
        if (controller == nullptr || controller->getFeature(featSnapshot) == 0) {
            QorOperationChecks::notSupported(SourceFile, __LINE__, call.result(), "FeatSnapshot");
            return;
        }
        // This test is what makes the static_cast below valid; a child of another kind at that
        // address is refused like a missing one.
        if (object == nullptr || !object->isInstanceOf("QorBasicLogicalDrive")) {
            call.badParameter(__LINE__, "invalid target Addr", 0);
            return;
        }
        auto* targetDrive = static_cast<QorBasicLogicalDrive*>(object);
        // Both drives must be free of snapshot relationships. The target is examined first, so it
        // is the one named when both are taken.
        if (targetDrive->snapshotType != SnapshotNone) {
            call.badParameter(__LINE__, "target logical drive is already in a snapshot relationship", 0);
            return;
        }
        if (snapshotType != SnapshotNone) {
            call.badParameter(__LINE__, "source logical drive is already in a snapshot relationship", 0);
            return;
        }
        // The frame has vouched for the source's container only; the target may still lack a
        // description.
        const tag_FSA_CONTAINER* second = containerOf(targetDrive->description);
        if (second == nullptr) {
            call.badParameter(__LINE__, "invalid target Addr", 0);
            return;
        }
        FSA_HANDLE handle = call.openWriteHandle(__LINE__);
        if (handle == nullptr)
            return;
        // The call is given room for its answer, but nothing is read from it afterwards; success
        // or failure comes from the status alone.
        unsigned char answer[SnapshotAnswerSize] = {};
        // The source container goes first and the target second. The backup flag changes the
        // operation code and nothing else.
        call.check(__LINE__, "FsaSnapshot(x, FSA_SO_CREATE, x, x, x)",
                   FsaSnapshot(handle, backup ? FSA_SO_CREATE_KIND5 : FSA_SO_CREATE, &container, second, answer, 0));
    });
}

Ret QorBasicLogicalDrive::removeSnapshot()
{
    return fsaContainerCall("QorBasicLogicalDrive::removeSnapshot()",
                            [&](FsaCallScope& call, const tag_FSA_CONTAINER& container) {
        // The drive's own container is the default and stays in use when this drive is the source.
        const tag_FSA_CONTAINER* chosen = &container;
        if (snapshotType == SnapshotNone) {
            call.badParameter(__LINE__, "specified logical drive is not in a snapshot relationship", 0);
            return;
        }
        if (snapshotType == SnapshotIsTarget) {
            // The source is found by building an address from the controller's ID and the stored
            // partner number, then searching the children. Without a controller, the outcome is
            // the same as for a source that is not found.
            RaidObject* object =
                controller != nullptr
                    ? controller->getChild(
                          qorLogicalDriveAddress(controller->getAddr().getAdapterID(), snapshotPartnerID), true)
                    : nullptr;
            const tag_FSA_CONTAINER* source = object != nullptr && object->isInstanceOf("QorBasicLogicalDrive")
                                                  ? containerOf(static_cast<QorBasicLogicalDrive*>(object)->description)
                                                  : nullptr;
            if (source == nullptr) {
                call.badParameter(__LINE__, "could not find snapshot source logical drive", 0);
                return;
            }
            // A failed source cannot answer for the pair: the snapshot's own
            // container takes it apart.
            if (static_cast<QorBasicLogicalDrive*>(object)->getState() != LD_STATE_FAILED)
                chosen = source;
        }
        // Opened only after the container has been chosen, so a drive outside a relationship or
        // with a missing source is refused without write access. Removal names one container and
        // needs neither a partner nor an answer buffer.
        FSA_HANDLE handle = call.openWriteHandle(__LINE__);
        if (handle != nullptr)
            call.check(__LINE__, "FsaSnapshot(x, FSA_SO_REMOVE, x, x, x)",
                       FsaSnapshot(handle, FSA_SO_REMOVE, chosen, nullptr, nullptr, 0));
    });
}

Ret QorBasicLogicalDrive::isTembraHasDirtyData()
{
    return fsaContainerCall("QorBasicLogicalDrive::isTembraHasDirtyData()",
                            [&](FsaCallScope& call, const tag_FSA_CONTAINER& container) {
        // Without a controller there is no handle to ask with. The result is filled by hand to
        // look like a firmware failure, with an invalid-handle status.
        if (controller == nullptr) {
            call.result().ReturnCode = -5;
            call.result().APIReturnCode = FSA_STS_INVALID_HANDLE;
            QorErrorPrintf(SourceFile, __LINE__, "*** FSA API Error: %s fsaStatus=%d ***",
                           "isTembraHasDirtyData(): Adapter pointer Invalid!", FSA_STS_INVALID_HANDLE);
            return;
        }
        if (controller->getFeature(featTB3Supported) == 0)
            QorTracePrintf("Tembra 3.0 feature not supported!");
        // The call takes the number by address, and the container is const, so a local copy is
        // passed.
        uint32_t number = container.containerNumber;
        const FSA_STATUS status = FsaHasDirtyDataContainer(controller->getAdapterHandle(), &number);
        // Both codes mean that unwritten cache data exists. They bypass call.check() and are
        // returned with -5, so a caller tells them from a real failure by APIReturnCode. Unlike
        // the controller's query of the same name, this one sets no flag.
        if (status == FSA_STS_DIRTY_DATA || status == FSA_STS_DIRTY_DATA_FLUSHING) {
            call.result().ReturnCode = -5;
            call.result().APIReturnCode = status;
            return;
        }
        call.check(__LINE__, "isTembraHasDirtyData()", status);
    });
}
