// The preserved cache of logical drives that lost their disks, and the
// controller-wide device cache policy.
#include "fsaapi/ctrequests/adapter/CtAdapterSettings.h"

#include "fsaapi/ctrequests/adapter/CtAdapterRequests.h"
#include "fsaapi/base/fib/FsaBytes.h"
#include "fsaapi/handles/FsaApiFrame.h"

#include <algorithm>
#include <vector>

namespace {

constexpr uint32_t SUMMARY_ANSWER_SIZE = 4096;

// The call's status for the CT status of a preserved-cache request.
FSA_STATUS preservedCacheStatus(uint32_t status)
{
    if (status == CT_STATUS_OK)
        return FSA_STS_SUCCESS;
    return status == CT_STATUS_NO_DATA ? FSA_STS_FAILURE : FSA_STS_CT_BAD_STATUS;
}

} // namespace

FSA_STATUS FsaGetPreservedLogicalDriveInfo(FSA_HANDLE handle, FSA_PRESERVED_CACHE_INFO* info)
{
    return FsaApiCall("FsaGetPreservedLogicalDriveInfo", handle, FsaCallNeeds{},
                      [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (info == nullptr)
            return FSA_STS_BAD_PARAMETER;
        uint32_t status = 0;
        uint32_t version = 0;
        uint32_t count = 0;
        uint32_t extra = 0;
        {
            std::vector<unsigned char> summary(SUMMARY_ANSWER_SIZE);
            const FSA_STATUS sent = CT_SendReceiveFIB(context, CT_GET_PRESERVED_CACHE_SUMMARY, &status, &version,
                                                      &count, nullptr, 0, summary.data(), SUMMARY_ANSWER_SIZE, 0,
                                                      VM_ContainerConfig, nullptr, &extra);
            if (sent != FSA_STS_SUCCESS)
                return sent;
        }
        const FSA_STATUS summaryStatus = preservedCacheStatus(status);
        if (summaryStatus != FSA_STS_SUCCESS)
            return summaryStatus;
        if (count > FSA_PRESERVED_CACHE_MAX_ENTRIES)
            return FSA_STS_FAILURE;
        if (version != 1 && version != 2)
            return FSA_STS_NOT_SUPPORTED;

        const uint32_t size = count * FSA_PRESERVED_CACHE_ENTRY_SIZE;
        std::vector<unsigned char> entries(size);
        info->version = version;
        info->count = count;
        if (version == 2)
            info->extra = extra;
        status = 0;
        uint32_t delivered = 0;
        const FSA_STATUS sent =
            CT_SendReceiveFIB(context, CT_GET_PRESERVED_CACHE_ENTRIES, &status, nullptr, nullptr, nullptr, 0,
                              entries.data(), size, 0, VM_ContainerConfig, nullptr, nullptr, &delivered);
        if (sent != FSA_STS_SUCCESS)
            return sent;
        const FSA_STATUS entriesStatus = preservedCacheStatus(status);
        if (entriesStatus != FSA_STS_SUCCESS)
            return entriesStatus;
        // The entries answer carries no count of its own: the summary's
        // count holds only as far as the entries arrived whole.
        const FsaByteReader answer(entries.data(), std::min<size_t>(delivered, entries.size()));
        info->count = answer.wholeEntries(0, FSA_PRESERVED_CACHE_ENTRY_SIZE, count);
        answer.copy(0, info->entries, info->count * FSA_PRESERVED_CACHE_ENTRY_SIZE);
        return FSA_STS_SUCCESS;
    });
}

FSA_STATUS FsaClearPreservedLogicalDriveCache(FSA_HANDLE handle, uint32_t container)
{
    // Clearing throws away the data the adapter kept for a drive that lost
    // its disks: only a read-write open may do it.
    FsaCallNeeds needs;
    needs.kind = FsaCallKind::Write;
    return FsaApiCall("FsaClearPreservedLogicalDriveCache", handle, needs,
                      [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        std::vector<unsigned char> answer(SUMMARY_ANSWER_SIZE);
        uint32_t status = container;
        const FSA_STATUS sent = CT_SendReceiveFIB(context, CT_CLEAR_PRESERVED_CACHE, &status, nullptr, nullptr, nullptr,
                                                  0, answer.data(), SUMMARY_ANSWER_SIZE, 0, VM_ContainerConfig);
        if (sent != FSA_STS_SUCCESS)
            return sent;
        return preservedCacheStatus(status);
    });
}

FSA_STATUS FsaSetControllerDeviceCachePolicy(FSA_HANDLE handle, uint32_t first, uint32_t second)
{
    FsaCallNeeds needs;
    needs.kind = FsaCallKind::Write;
    return FsaApiCall("FsaSetControllerDeviceCachePolicy", handle, needs, [&](FSAAPI_CONTEXT* context) {
        CT_SetControllerDeviceCachePolicy(context, first, second);
        return FSA_STS_SUCCESS;
    });
}
