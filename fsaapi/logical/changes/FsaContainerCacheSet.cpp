// The calls that change a logical drive's cache behaviour and release its
// cache buffers.
#include "fsaapi/logical/changes/FsaContainerCacheSettings.h"

#include "fsaapi/adapter/FsaGeneralInformation.h"
#include "fsaapi/ctrequests/logical/CtDriveRecordRequests.h"
#include "fsaapi/ctrequests/logical/CtSsdCachePool.h"
#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/logical/changes/CtContainerCacheChecks.h"

namespace {

// Changes cache behaviour and drops cache buffers through the controller's update requests. The
// per-drive setters run the shared drive check first, and send their request when nothing was
// raised. The adapter-wide switch has no single drive to check and depends on an adapter option
// bit instead. Releasing buffers goes straight to the request without the drive check, so it can
// also serve numbers whose drive is gone.
constexpr unsigned OPT3_TEMBRA_DISABLE_ALL = 17; // fsaSupportedOptions3
constexpr uint32_t TEMBRA_WRITE_CACHE_VALUES = 5;
// Stands in for values outside 0 to 4: 4 is sent as 4, while 5 becomes 0xFFFFFFFF.
constexpr uint32_t TEMBRA_NO_VALUE = 0xFFFFFFFFu;
constexpr uint32_t TEMBRA_KIND_WRITE_CACHE = 1;

const FsaCallNeeds WRITE_CALL{FsaCallKind::Write};

} // namespace

FSA_STATUS FsaContainerSetCacheParams(FSA_HANDLE handle, uint32_t containerNumber, const uint32_t* settings)
{
    return FsaApiCall("FsaContainerSetCacheParams", handle, WRITE_CALL, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (settings == nullptr)
            return FSA_STS_BAD_PARAMETER;
        FSA_GENERAL_INFO2 refreshed;
        FsaGetGeneralInformation2Ex(handle, 0, &refreshed, 0);
        // The check hands nothing back here, so a refusal must arrive as a raised status. It has
        // to stay ahead of the update request.
        CtCheckContainerCacheChange(context, containerNumber);
        CacheSetCommand command{};
        command.containerNumber = containerNumber;
        // The low bits decide whether the whole word is sent. Read setting 5 goes out as 5 but 4
        // as 0; write setting 2 goes out as 2 but 4 as 0.
        command.readCache = (settings[0] & 1u) != 0 ? settings[0] : 0;
        command.writeCache = (settings[1] & 3u) != 0 ? settings[1] : 0;
        return CT_UpdateCacheParms(context, containerNumber, &command);
    });
}

FSA_STATUS FsaContainerSetTembraWriteCacheSettings(FSA_HANDLE handle, uint32_t containerNumber, uint32_t kind,
                                                   uint32_t value)
{
    return FsaApiCall("FsaContainerSetTembraWriteCacheSettings", handle, WRITE_CALL, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        CtCheckContainerCacheChange(context, containerNumber);
        return CT_UpdateTembraWriteCacheSettings(context, containerNumber, kind,
                                                 value < TEMBRA_WRITE_CACHE_VALUES ? value : TEMBRA_NO_VALUE);
    });
}

FSA_STATUS FsaContainerSetITPCacheSettings(FSA_HANDLE handle, uint32_t containerNumber, uint32_t enable)
{
    return FsaApiCall("FsaContainerSetITPCacheSettings", handle, WRITE_CALL, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        CtCheckContainerCacheChange(context, containerNumber);
        return CT_UpdateITPCacheSettings(context, containerNumber, enable);
    });
}

FSA_STATUS FsaTembraWriteCacheDisableAll(FSA_HANDLE handle)
{
    // A local copy, so the option requirement added below does not reach the other calls that
    // share WRITE_CALL.
    FsaCallNeeds needs = WRITE_CALL;
    needs.optionWord = &FSA_GENERAL_INFO2::fsaSupportedOptions3;
    needs.optionBit = OPT3_TEMBRA_DISABLE_ALL;
    return FsaApiCall("FsaTembraWriteCacheDisableAll", handle, needs, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        return CT_UpdateTembraWriteCacheSettings(context, TEMBRA_ALL_CONTAINERS, TEMBRA_KIND_WRITE_CACHE, 0);
    });
}

FSA_STATUS FsaReleaseContainerCache(FSA_HANDLE handle, const tag_FSA_CONTAINER* container, uint32_t* released)
{
    return FsaApiCall("FsaReleaseContainerCache", handle, WRITE_CALL, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (container == nullptr)
            return FSA_STS_BAD_PARAMETER;
        uint32_t count = 0;
        const FSA_STATUS status = CT_CacheToss(context, container->containerNumber, &count);
        // Written before the status is returned, so a failure status also comes with a count, 0
        // unless the request set it.
        if (released != nullptr)
            *released = count;
        return status;
    });
}
