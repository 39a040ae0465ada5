// The host disk-layer queries of a logical drive on a host without that
// disk layer.
#include "fsaapi/windows/FsaNtContainerChecks.h"

#include "fsaapi/handles/FsaApiFrame.h"

FSA_STATUS FsaNTCheckFTDiskOnContainer(FSA_HANDLE handle, const tag_FSA_CONTAINER* container, int32_t* isFtDisk)
{
    return FsaApiCall("FsaNTCheckFTDiskOnContainer", handle, FsaCallNeedsOf(FsaCallKind::Read), [&](FSAAPI_CONTEXT*) -> FSA_STATUS {
        if (container == nullptr || isFtDisk == nullptr)
            return FSA_STS_BAD_PARAMETER;
        *isFtDisk = 0;
        return FSA_STS_SUCCESS;
    });
}

FSA_STATUS FsaNTCheckDynamicDiskOnContainer(FSA_HANDLE handle, const tag_FSA_CONTAINER* container,
                                            int32_t* partitionCount, int32_t* isDynamic, int32_t* spansContainers,
                                            int32_t* hasFileSystem)
{
    return FsaApiCall("FsaNTCheckDynamicDiskOnContainer", handle, FsaCallNeedsOf(FsaCallKind::Read), [&](FSAAPI_CONTEXT*) -> FSA_STATUS {
        if (container == nullptr || partitionCount == nullptr || isDynamic == nullptr || spansContainers == nullptr ||
            hasFileSystem == nullptr)
            return FSA_STS_BAD_PARAMETER;
        *partitionCount = 0;
        *isDynamic = 0;
        *spansContainers = 0;
        *hasFileSystem = 0;
        return FSA_STS_SUCCESS;
    });
}

FSA_STATUS FsaNTGetByContainer(FSA_HANDLE handle, const tag_FSA_CONTAINER* container, uint32_t size,
                               FSA_NT_PARTITION_INFO* info)
{
    (void)container;
    (void)size;
    (void)info;
    return FsaApiCall("FsaNTGetByContainer", handle, FsaCallNeedsOf(FsaCallKind::Read),
                      [](FSAAPI_CONTEXT*) -> FSA_STATUS { return FSA_STS_NOT_AVAILABLE_ON_OS; });
}
