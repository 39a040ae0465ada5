// The free space asked for a new logical drive, against the partition cache.
#include "fsaapi/checks/CheckStatuses.h"
#include "fsaapi/checks/PckDeviceChecks.h"
#include "fsaapi/checks/PckSpaceChecks.h"
#include "fsaapi/ctrequests/exchange/CtInvalidateCache.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/checks/CtPartitionsOnDevice.h"
#include "fsaapi/devicehandles/ScsiDeviceHandle.h"
#include "fsaapi/partitions/CtPartitionCache.h"

namespace {

using namespace FsaCheckStatus;

// Spaces start and end on 64 KiB boundaries.
constexpr uint64_t ALIGNMENT_MASK = 0xFFFF;

// Byte positions wide enough for any start plus any length.
typedef unsigned __int128 Position;

Position endOf(const FSA_STORAGE_DEVICE_SPACE& space) { return Position(space.start) + space.length; }

// The drive keeps within the adapter's partitions per drive with the new
// spaces from `first` on that lie on it.
void checkPartitionCount(FSAAPI_CONTEXT* context, const FSA_STORAGE_DEVICE_SPACE* spaces, uint32_t first,
                         uint32_t count)
{
    const FSA_STORAGE_DEVICE& device = spaces[first].device;
    uint64_t partitions = 0;
    for (uint32_t j = first; j < count; ++j) {
        if (FsaSameDevice(spaces[j].device, device))
            ++partitions;
    }
    FSA_SCSI_DEVICE drive{};
    drive.bus = device.bus;
    drive.target = device.target;
    drive.lun = device.lun;
    drive.adapterSerial = device.adapterSerial;
    partitions += CT_GetNumberOfPartitionsAlreadyOnDevice(context, &drive);
    if (partitions > CT_GetMaxNumberOfCtrPartitions(context))
        FsaThrow(TooManyPartitionsOnDevice);
}

// The space lies in one free area of its drive.
void checkInFreeArea(FSAAPI_CONTEXT* context, const FSA_STORAGE_DEVICE_SPACE& space, uint32_t handle,
                     uint32_t blockSize)
{
    FsaPartitionCacheLock lock(context);
    for (const FSA_PARTITION_CACHE_ELEMENT& element : lock.entries()) {
        const Partition& partition = element.partition;
        if (partition.slice() != handle)
            continue;
        const Position areaStart = Position(partition.startSector()) * blockSize;
        const Position areaEnd = (Position(partition.startSector()) + partition.sectorCount()) * blockSize;
        if (space.start < areaStart || space.start >= areaEnd)
            continue;
        if (element.entryKind != FSA_PCE_FREE) {
            lock.release();
            FsaThrow(SpaceNotFree);
        }
        if (areaEnd >= endOf(space))
            return;
    }
    lock.release();
    FsaThrow(SpaceNotInFreeArea);
}

} // namespace

FSA_STATUS PCK_ValidateFreeSpace(FSAAPI_CONTEXT* context, const FSA_STORAGE_DEVICE_SPACE* spaces, uint32_t count,
                                 int skipMinimumSize, uint32_t blockSize)
{
    FsaApiEntryExit trace("PCK_ValidateFreeSpace");
    if (context == nullptr || (spaces == nullptr && count != 0))
        FsaThrow(FSA_STS_BAD_PARAMETER);
    CT_RefreshCache(context);

    for (uint32_t i = 0; i < count; ++i)
        checkPartitionCount(context, spaces, i, count);

    Position total = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const FSA_STORAGE_DEVICE_SPACE& space = spaces[i];
        const uint32_t handle = SCSI_GetInternalID(context, &space.device);
        if ((space.start & ALIGNMENT_MASK) != 0 || (space.length & ALIGNMENT_MASK) != 0)
            FsaThrow(SpaceNotAligned);
        PCK_ValidateChannelMode(context, FSA_CHANNEL_MODE_SCSI, &space.device, 1);
        checkInFreeArea(context, space, handle, blockSize);
        total += space.length;
        for (uint32_t j = i + 1; j < count; ++j) {
            const FSA_STORAGE_DEVICE_SPACE& later = spaces[j];
            if (FsaSameDevice(later.device, space.device) && later.start < endOf(space) && space.start < endOf(later))
                FsaThrow(SpacesOverlap);
        }
    }
    if (skipMinimumSize == 0 && total < context->m_generalInfo.minContainerSize)
        FsaThrow(ContainerTooSmall);
    return FSA_STS_SUCCESS;
}
