/*
 * Turns a request to change a logical drive's layout into one of three actions, chosen by its
 * present type and the wanted one. The public call runs morph under a Write call; morph reads the
 * drive's information, sends mirror-to-volume and volume-to-mirror changes to the mirror
 * functions, and passes the rest to CT_MorphContainer. That function tests partition room, drive
 * state, member count and target type before it builds a request, so a failed test leaves the
 * adapter without one. The partition counts come from the shared partition cache, which is
 * refreshed once at the start of those tests and read under its lock.
 */
#include "fsaapi/morph/FsaMorphContainer.h"

#include "fsaapi/context/FsaGeneralInfo.h"
#include "fsaapi/checks/CtDeadPartitions.h"
#include "fsaapi/checks/PckContainerChecks.h"
#include "fsaapi/checks/PckStripeChecks.h"
#include "fsaapi/logical/composite/FsaMirror.h"
#include "fsaapi/ctrequests/logical/CtMirrorRequests.h"
#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/base/fib/FsaBytes.h"
#include "fsaapi/devicehandles/ScsiDeviceHandle.h"
#include "fsaapi/checks/CtPartitionsOnDevice.h"
#include "fsaapi/logical/info/FsaContainerInfo.h"
#include "fsaapi/logical/info/FsaContainerInfoBuffer.h"
#include "fsaapi/partitions/CtPartitionCache.h"

#include <vector>

namespace {

// fsaSupportedOptions3: the configuration is read through the snapshot,
// and migrations take the 64-bit request.
constexpr unsigned OPT3_MORPH64 = 4;
constexpr uint64_t MORPH_STATE_CHECKS = 0x50800010ull;
// A margin added to the partition total before it is held against the adapter's limit.
constexpr uint32_t EXTRA_PARTITIONS = 3;

// The targets a migration may end in. Each of them needs a row in the kind table of
// CtMorphRequest.cpp, or building the request raises the same invalid-type status.
bool migratable(uint32_t targetType)
{
    switch (targetType) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 9:
    case 11:
    case 13:
    case 15:
    case 34:
    case 40:
    case 45:
        return true;
    default:
        return false;
    }
}

// True for 15 and 17 to 20. Only 15 is also migratable; for the others the extra partition can
// merely decide which check fails first, since the type is tested later.
bool addsPartition(uint32_t targetType) { return targetType >= 15 && targetType <= 20 && targetType != 16; }

// Both kinds of free entry describe unused space, so they are no partitions and must not add to a
// count.
bool counted(const FSA_PARTITION_CACHE_ELEMENT& element)
{
    return element.entryKind != FSA_PCE_FREE && element.entryKind != FSA_PCE_FREE_NO_TABLE;
}

// The partitions of this adapter that belong to the drive.
uint32_t partitionsOf(FSAAPI_CONTEXT* context, const tag_FSA_CONTAINER& container)
{
    // The refresh comes before the lock is taken. carriesOtherDrive relies on it too, as it reads
    // the cache without refreshing.
    CT_UpdateCache(context);
    FsaPartitionCacheLock lock(context);
    uint32_t count = 0;
    for (const FSA_PARTITION_CACHE_ELEMENT& element : lock.entries()) {
        const Partition& p = element.partition;
        // Container numbers are compared only together with the owner's serial, because another
        // adapter's partition may bear the same number. An entry that matches through both of its
        // numbers still counts once.
        if (p.ownerSerial() == container.adapterSerial && counted(element) &&
            (p.containerNumber() == container.containerNumber || p.containerNumber2() == container.containerNumber))
            ++count;
    }
    return count;
}

// A drive that already holds a live partition of another logical drive of
// this adapter (left out of the per-drive check when nothing is added).
bool carriesOtherDrive(FSAAPI_CONTEXT* context, const tag_FSA_CONTAINER& container, const FSA_STORAGE_DEVICE& drive)
{
    FsaPartitionCacheLock lock(context);
    for (const FSA_PARTITION_CACHE_ELEMENT& element : lock.entries()) {
        const Partition& p = element.partition;
        if (!counted(element) || p.startSector() == 0 || !p.live() || p.ownerSerial() != container.adapterSerial)
            continue;
        if (p.containerNumber() == container.containerNumber)
            continue;
        FSA_STORAGE_DEVICE owner{};
        // The cache knows a partition by slice, while the caller names drives by bus, target and
        // lun, so the slice is translated before the comparison.
        SCSI_GetStandardID(context, &owner, p.slice());
        if (owner.bus == drive.bus && owner.target == drive.target && owner.lun == drive.lun)
            return true;
    }
    return false;
}

FSA_STATUS morph(FSAAPI_CONTEXT* context, const tag_FSA_CONTAINER* container, uint32_t targetType,
                 uint32_t driveCount, const FSA_STORAGE_DEVICE* drives, uint32_t stripeBytes, uint64_t newSizeBytes,
                 int add, uint32_t blockSize)
{
    if (container == nullptr || (driveCount != 0 && drives == nullptr))
        return FSA_STS_BAD_PARAMETER;
    // Volumes and mirrors take no stripe size, so only 0 is accepted for them.
    if (stripeBytes != 0 && (targetType == FSA_CT_VOLUME || targetType == FSA_CT_MIRROR))
        return FSA_STS_MORPH_STRIPE_NOT_ALLOWED;
    // The stripe size goes in by address, so every later step uses the value as this check leaves
    // it.
    PCK_ValidateUserChunkSize(context, &stripeBytes);
    FsaContainerInfoBuffer buffer;
    const FSA_STATUS read = FsaReadContainerInfo(context, *container, buffer);
    // A drive that cannot be described is not migrated.
    if (read != FSA_STS_SUCCESS)
        return read;
    // The path depends on the type the drive has now, not only on the target, which is why its
    // information is read first.
    const uint32_t type = buffer.info()->containerType;
    const FSA_HANDLE handle = context->m_hAdapter;
    if (type == FSA_CT_MIRROR && targetType == FSA_CT_VOLUME) {
        // Only the count matters on this path: none or one drive unmirrors, two or more split the
        // mirror. The listed drives, the new size, add and blockSize are not used.
        if (driveCount <= 1) {
            CT_UnMirror(context, container->containerNumber);
            return FSA_STS_SUCCESS;
        }
        tag_FSA_CONTAINER drive = *container;
        tag_FSA_CONTAINER copy{};
        return FsaMirror(handle, FSA_MIRROR_SPLIT, &drive, &copy);
    }
    if (type == FSA_CT_VOLUME && targetType == FSA_CT_MIRROR) {
        std::vector<FSA_STORAGE_DEVICE> given(drives, drives + driveCount);
        // The volume's own drive listed first is replaced by the second.
        const FsaByteReader in(buffer.bytes.get(), buffer.size);
        const size_t first = FsaContainerMemberOffset(0);
        if (given.size() >= 2 && in.u32(first + 8) == given[0].bus && in.u32(first + 12) == given[0].target)
            given[0] = given[1];
        tag_FSA_CONTAINER drive = *container;
        return FsaCreateMirrorFromVolume(handle, &drive, static_cast<uint32_t>(given.size()), given.data());
    }
    CT_MorphContainer(context, *container, targetType, driveCount, drives, stripeBytes, newSizeBytes, add, blockSize);
    return FSA_STS_SUCCESS;
}

} // namespace

void CT_MorphContainer(FSAAPI_CONTEXT* context, const tag_FSA_CONTAINER& container, uint32_t targetType,
                       uint32_t driveCount, const FSA_STORAGE_DEVICE* drives, uint32_t stripeBytes,
                       uint64_t newSizeBytes, int add, uint32_t blockSize)
{
    FsaApiEntryExit trace("CT_MorphContainer");
    if (driveCount != 0 && drives == nullptr)
        FsaThrow(FSA_STS_BAD_PARAMETER);
    const uint32_t existing = partitionsOf(context, container);
    // For example, adding 2 drives to a logical drive with 3 partitions, target 15, gives 2 + 3 +
    // 1 = 6, and 9 with the margin. Without add the existing 3 are not counted.
    const uint32_t partitions = driveCount + (add != 0 ? existing : 0) + (addsPartition(targetType) ? 1 : 0);
    const uint32_t perDrive = CT_GetMaxNumberOfCtrPartitions(context);
    for (uint32_t i = 0; i < driveCount; ++i) {
        // With add set, every listed drive goes through the room test; the cache is searched only
        // when add is 0.
        if (add == 0 && carriesOtherDrive(context, container, drives[i]))
            continue;
        FSA_SCSI_DEVICE device{};
        device.bus = drives[i].bus;
        device.target = drives[i].target;
        device.lun = drives[i].lun;
        device.adapterSerial = drives[i].adapterSerial;
        if (CT_GetNumberOfPartitionsAlreadyOnDevice(context, &device) > perDrive)
            FsaThrow(FSA_STS_DRIVE_PARTITIONS_FULL);
    }
    CT_CheckMaxNumberOfPartitions(context, partitions + EXTRA_PARTITIONS);
    // The drive's state is tested after the partition limits and before the member count; the flag
    // makes a failed test raise instead of returning a result.
    PCK_ContainerIs(context, container.containerNumber, MORPH_STATE_CHECKS, FSA_THROW_ON_FAILURE);
    if (driveCount > context->m_generalInfo.maxLogicalDriveMembers)
        FsaThrow(FSA_STS_TOO_MANY_MEMBERS);
    if (!migratable(targetType))
        FsaThrow(FSA_STS_INVALID_CONTAINER_TYPE);
    // Both forms take the same arguments. Adapters without this option bit get the older one,
    // which refuses a size whose block count exceeds 32 bits.
    if (FsaBit(context->m_generalInfo.fsaSupportedOptions3, OPT3_MORPH64))
        CT_GenerateMorphContainerNew64(context, container.containerNumber, targetType, driveCount, drives, stripeBytes,
                                       newSizeBytes, add, blockSize);
    else
        CT_GenerateMorphContainer(context, container.containerNumber, targetType, driveCount, drives, stripeBytes,
                                  newSizeBytes, add, blockSize);
}

FSA_STATUS FsaMorphContainer(FSA_HANDLE handle, const tag_FSA_CONTAINER* container, uint32_t targetType,
                             uint32_t driveCount, const FSA_STORAGE_DEVICE* drives, uint32_t stripeBytes,
                             uint64_t newSizeBytes, int add, uint32_t blockSize)
{
    FsaCallNeeds needs;
    needs.kind = FsaCallKind::Write;
    return FsaApiCall("FsaMorphContainer", handle, needs, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        return morph(context, container, targetType, driveCount, drives, stripeBytes, newSizeBytes, add, blockSize);
    });
}
