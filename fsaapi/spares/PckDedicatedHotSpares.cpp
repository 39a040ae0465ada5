// Spares dedicated to one logical drive must be able to replace any member.
#include "fsaapi/checks/CheckStatuses.h"
#include "fsaapi/spares/PckDedicatedHotSpares.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/devicehandles/CtSliceFromDriveHandle.h"
#include "fsaapi/devicehandles/ScsiDeviceHandle.h"
#include "fsaapi/partitions/CtPartitionCache.h"

namespace {

constexpr uint64_t BLOCK_BYTES = FSA_BLOCK_SIZE;

// The largest free area the cache holds on the drive `handle`, in bytes.
uint64_t largestFreeArea(FsaPartitionCacheLock& lock, uint32_t handle)
{
    uint64_t largest = 0;
    if (handle == FSA_NO_DEVICE_HANDLE)
        return largest;
    for (const FSA_PARTITION_CACHE_ELEMENT& element : lock.entries()) {
        const Partition& partition = element.partition;
        if (element.entryKind != FSA_PCE_FREE || partition.slice() != handle || partition.startSector() == 0)
            continue;
        const uint64_t blocks = partition.sectorCount();
        const uint64_t bytes = blocks > UINT64_MAX / BLOCK_BYTES ? UINT64_MAX : blocks * BLOCK_BYTES;
        if (bytes > largest)
            largest = bytes;
    }
    return largest;
}

} // namespace

FSA_STATUS PCK_ValidateContainerDedicatedHotSpares(FSAAPI_CONTEXT* context, const tag_FSA_CONTAINER* container,
                                                   uint32_t count, const FSA_STORAGE_DEVICE* devices)
{
    FsaApiEntryExit trace("PCK_ValidateContainerDedicatedHotSpares");
    if (context == nullptr || (devices == nullptr && count != 0))
        FsaThrow(FSA_STS_BAD_PARAMETER);
    uint64_t largestMember = 0;
    PCK_InternalGetContainersMaxPartitionSize(context, container, &largestMember);
    CT_UpdateCache(context);

    FsaPartitionCacheLock lock(context);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t handle = SCSI_GetInternalID(context, &devices[i]);
        CT_GetSliceFromDriveHandle(context, static_cast<int>(handle), 1, nullptr);
        if (largestFreeArea(lock, handle) < largestMember)
            FsaThrow(FsaCheckStatus::SpareTooSmall);
    }
    return FSA_STS_SUCCESS;
}
