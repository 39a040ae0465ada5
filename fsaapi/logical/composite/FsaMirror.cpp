#include "fsaapi/logical/composite/FsaMirror.h"

#include "fsaapi/checks/CheckStatuses.h"
#include "fsaapi/checks/PckContainerChecks.h"
#include "fsaapi/checks/PckDeviceChecks.h"
#include "fsaapi/logical/composite/CtCompositeRequests.h"
#include "fsaapi/ctrequests/adapter/CtAdapterRequests.h"
#include "fsaapi/ctrequests/logical/CtContainerRecord.h"
#include "fsaapi/ctrequests/logical/CtLogicalDriveState.h"
#include "fsaapi/ctrequests/logical/CtMirrorRequests.h"
#include "fsaapi/ctrequests/logical/FsaCtrOsChange.h"
#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/checks/CtPartitionsOnDevice.h"
#include "fsaapi/devicehandles/CtSliceFromDriveHandle.h"
#include "fsaapi/devicehandles/ScsiDeviceHandle.h"
#include "fsaapi/logical/info/CtPhantomContainer.h"
#include "fsaapi/logical/info/CtPhantomNames.h"
#include "fsaapi/logical/info/FsaContainerInfo.h"
#include "fsaapi/logical/info/FsaContainerInfoBuffer.h"
#include "fsaapi/os/container/FaosContainerOs.h"
#include "fsaapi/logical/snapshots/FaosContainerSnapshot.h"
#include "fsaapi/os/services/FaosServices.h"
#include "fsaapi/partitions/CtPartitionCache.h"


namespace {

constexpr uint32_t MIRROR_SETTLE_MS = 1000;
constexpr uint64_t MIN_GROWTH_BYTES = 0x2000000; // 32 MiB

// The drive is built of other logical drives (the condition "must be
// multilevel" holds).
bool multilevel(FSAAPI_CONTEXT* context, uint32_t container)
{
    return PCK_ContainerIsRet(context, container, PCK_CTR_TOP_LEVEL, nullptr) == FSA_STS_SUCCESS;
}

void refreshAddress(FSAAPI_CONTEXT* context, tag_FSA_CONTAINER* address)
{
    address->adapterSerial = context->m_generalInfo.adapterSerial[0];
    address->uniqueId = CtKnownContainerUid(context, address->containerNumber);
}

uint32_t sliceOf(FSAAPI_CONTEXT* context, const FSA_STORAGE_DEVICE& drive)
{
    const uint32_t handle = SCSI_GetInternalID(context, &drive);
    return static_cast<uint32_t>(CT_GetSliceFromDriveHandle(context, static_cast<int>(handle), 1, nullptr));
}

// Each drive together with the partitions it already carries stays within
// the adapter's partitions per drive.
void checkPartitionsPerDrive(FSAAPI_CONTEXT* context, uint32_t count, const FSA_STORAGE_DEVICE* drives)
{
    const uint32_t limit = CT_GetMaxNumberOfCtrPartitions(context);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t same = 0;
        for (uint32_t j = 0; j < count; ++j) {
            if (drives[j].bus == drives[i].bus && drives[j].target == drives[i].target &&
                drives[j].lun == drives[i].lun && drives[j].adapterSerial == drives[i].adapterSerial)
                ++same;
        }
        FSA_SCSI_DEVICE device{};
        device.bus = drives[i].bus;
        device.target = drives[i].target;
        device.lun = drives[i].lun;
        device.adapterSerial = drives[i].adapterSerial;
        if (same + CT_GetNumberOfPartitionsAlreadyOnDevice(context, &device) > limit)
            FsaThrow(FSA_STS_DRIVE_PARTITIONS_FULL);
    }
}

FSA_STATUS mirrorFromVolume(FSAAPI_CONTEXT* context, tag_FSA_CONTAINER* container, uint32_t count,
                            const FSA_STORAGE_DEVICE* drives)
{
    if (container == nullptr || (count != 0 && drives == nullptr))
        return FSA_STS_BAD_PARAMETER;
    const uint32_t number = container->containerNumber;
    PCK_ContainerIs(context, number, PCK_CTR_NOT_LOCKED, FSA_THROW_ON_FAILURE);
    if (CT_CheckConflicts(context, number) == 0)
        return FSA_STS_CONTAINER_NOT_FOUND;
    if (count != 0)
        PCK_ValidateChannelMode(context, FSA_CHANNEL_MODE_SCSI, drives, count);
    if (count > MIRROR_COMMAND_MAX_DRIVES)
        return FSA_STS_TOO_MANY_MIRROR_DRIVES;
    checkPartitionsPerDrive(context, count, drives);
    MirrorCommand command{};
    for (uint32_t i = 0; i < count; ++i)
        command.slices[i] = sliceOf(context, drives[i]);

    cttype record{};
    CT_GetContainer(context, number, &record, nullptr);
    const uint32_t members = record.memberCount();
    if (!multilevel(context, number)) {
        if (members > 1)
            return FSA_STS_TOO_MANY_MEMBERS;
        if (count > 2)
            return FSA_STS_TOO_MANY_MIRROR_DRIVES;
        if (count == 0)
            return FSA_STS_TOO_FEW_MIRROR_DRIVES;
        CT_GenerateMirror(context, number, command.slices[0]);
    } else {
        if (count > members)
            return FSA_STS_TOO_MANY_MIRROR_DRIVES;
        if (count < members)
            return FSA_STS_TOO_FEW_MIRROR_DRIVES;
        command.container = static_cast<uint16_t>(number);
        command.count = static_cast<uint16_t>(count);
        CT_GenerateMirror2(context, command);
    }
    faos_Sleep(MIRROR_SETTLE_MS);
    refreshAddress(context, container);
    return FSA_STS_SUCCESS;
}

// Unmirrors a drive, or each member drive of a multilevel one.
void unmirror(FSAAPI_CONTEXT* context, uint32_t number, bool single)
{
    if (single) {
        CT_UnMirror(context, number);
        return;
    }
    FsaContainerInfoBuffer buffer;
    const tag_FSA_CONTAINER address{number, 0, context->m_generalInfo.adapterSerial[0]};
    FsaReturnOrThrow(FsaReadContainerInfo(context, address, buffer), 1);
    const uint32_t type = buffer.info()->containerType;
    if (type == FSA_CT_STRIPE || type == FSA_CT_VOLUME)
        FsaThrow(FSA_STS_MIRROR_OF_CONTAINERS);
    // Each member entry of a multilevel drive starts with the member's
    // logical-drive address.
    const FsaByteReader in(buffer.bytes.get(), buffer.size);
    for (uint32_t i = 0; i < buffer.memberCount(); ++i)
        CT_UnMirror(context, in.u32(FsaContainerMemberOffset(i)));
}

FSA_STATUS mirror(FSAAPI_CONTEXT* context, uint32_t operation, tag_FSA_CONTAINER* container, tag_FSA_CONTAINER* copy)
{
    if (container == nullptr)
        return FSA_STS_BAD_PARAMETER;
    const uint32_t number = container->containerNumber;
    const bool single = !multilevel(context, number);
    CT_GetContainerCount(context, nullptr, nullptr, nullptr, nullptr, 0);
    switch (operation) {
    case FSA_MIRROR_UNMIRROR:
        PCK_ContainerIs(context, number, 0xD40885000ull, FSA_THROW_ON_FAILURE);
        unmirror(context, number, single);
        break;
    case FSA_MIRROR_SPLIT: {
        PCK_ContainerIs(context, number, 0xD00800000ull, FSA_THROW_ON_FAILURE);
        PCK_ContainerIs(context, number, 0x1D40885008ull, FSA_THROW_ON_FAILURE);
        if (copy == nullptr)
            return FSA_STS_BAD_PARAMETER;
        const uint32_t fresh = CT_GetNextFreeContainer(context, 0, 0);
        *copy = tag_FSA_CONTAINER{fresh, 0, context->m_generalInfo.adapterSerial[0]};
        faos_TakeContainerSnapshot(context, single ? FA_SPLIT_PRIMARY : FA_SPLIT_SECONDARY, nullptr, number, fresh);
        faos_ReReadPartitionTable(context, fresh);
        FsaReturnOrThrow(FsaExposeCtrToOs(context, fresh, 1), 1);
        refreshAddress(context, copy);
        break;
    }
    case FSA_MIRROR_SCRUB:
        PCK_ContainerIs(context, number, 0x40002000ull, FSA_THROW_ON_FAILURE);
        single ? CT_ScrubContainer(context, number) : CT_Scrub2Container(context, number);
        break;
    case FSA_MIRROR_CHECK:
        PCK_ContainerIs(context, number, 0x40002000ull, FSA_THROW_ON_FAILURE);
        single ? CT_CheckContainer(context, number) : CT_Check2Container(context, number);
        break;
    default:
        refreshAddress(context, container);
        return FSA_STS_UNKNOWN_MIRROR_OPERATION;
    }
    refreshAddress(context, container);
    return FSA_STS_SUCCESS;
}

} // namespace

FSA_STATUS FsaCreateMirrorFromVolume(FSA_HANDLE handle, tag_FSA_CONTAINER* container, uint32_t count,
                                     const FSA_STORAGE_DEVICE* drives)
{
    return FsaApiCall("FsaCreateMirrorFromVolume", handle, FsaCallNeedsOf(FsaCallKind::Write), [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        return mirrorFromVolume(context, container, count, drives);
    });
}

FSA_STATUS FsaMirror(FSA_HANDLE handle, uint32_t operation, tag_FSA_CONTAINER* container, tag_FSA_CONTAINER* copy)
{
    // Any open mode passes the frame; the operations then need one that
    // may write.
    return FsaApiCall("FsaMirror", handle, FsaCallNeeds{}, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        const FSA_STATUS access = FsaCheckAccess(context->m_access, FsaCallKind::Write);
        if (access != FSA_STS_SUCCESS)
            return access;
        return mirror(context, operation, container, copy);
    });
}

FSA_STATUS FsaGrowPrimaryVolumeSet(FSA_HANDLE handle, const tag_FSA_CONTAINER* container,
                                   const FSA_STORAGE_DEVICE_SPACE* space, uint32_t, uint32_t blockSize)
{
    return FsaApiCall("FsaGrowPrimaryVolumeSet", handle, FsaCallNeedsOf(FsaCallKind::Write), [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (container == nullptr || space == nullptr)
            return FSA_STS_BAD_PARAMETER;
        const uint32_t number = container->containerNumber;
        PCK_ContainerIs(context, number, 0x400008DCull, FSA_THROW_ON_FAILURE);
        PCK_ValidateFreeSpace(context, space, 1, 1, blockSize);
        if (space->length < MIN_GROWTH_BYTES)
            return FSA_STS_CHUNK_TOO_SMALL;
        if (space->length / FSA_BLOCK_SIZE > UINT32_MAX)
            return FSA_STS_BAD_PARAMETER; // the request's block count is 32 bits
        const uint32_t slice = sliceOf(context, space->device);
        CT_VolumeAdd(context, number, slice, static_cast<uint32_t>(space->length / FSA_BLOCK_SIZE));
        faos_ExposeExtendedContainer(context, number);
        return FSA_STS_SUCCESS;
    });
}
