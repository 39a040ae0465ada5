// Deleting several logical drives with one controller request.
#include "fsaapi/logical/changes/FsaRemoveContainers.h"

#include "fsaapi/ctrequests/exchange/CtInvalidateCache.h"
#include "fsaapi/ctrequests/exchange/CtSendReceiveFib.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/base/fib/FsaBytes.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace {

// The request, answered in place.
constexpr uint32_t DELETE_LIST_SIZE = 1284;
constexpr uint32_t DELETE_LIST_COUNT = 0;
constexpr uint32_t DELETE_LIST_UIDS = 4;
constexpr uint32_t DELETE_LIST_ACTIONS = 1028;
constexpr uint8_t DELETE_ACTION_DELETE = 2;

} // namespace

FSA_STATUS FsaDeleteMultipleContainer(FSA_HANDLE handle, tag_FSA_CONTAINER* addresses, uint32_t* count)
{
    return FsaApiCall("FsaDeleteAllContainer", handle, FsaCallNeeds{FsaCallKind::Write},
                      [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        // A list the request cannot carry is refused before anything is sent.
        if (addresses == nullptr || count == nullptr || *count == 0 || *count > CT_DELETE_MULTIPLE_MAX)
            return FSA_STS_BAD_PARAMETER;
        std::unique_ptr<unsigned char[]> list(new (std::nothrow) unsigned char[DELETE_LIST_SIZE]);
        if (!list) {
            FsaDebugPrintf("FsaDeleteAllContainer: Could not allocate memory to deleteAllContainerList");
            return FSA_STS_OUT_OF_MEMORY;
        }
        std::memset(list.get(), 0, DELETE_LIST_SIZE);
        const uint32_t requested = *count;
        FsaByteWriter out(list.get(), DELETE_LIST_SIZE);
        out.u32(DELETE_LIST_COUNT, requested);
        for (uint32_t i = 0; i < requested; ++i) {
            out.u32(DELETE_LIST_UIDS + 4 * i, addresses[i].uniqueId);
            out.u8(DELETE_LIST_ACTIONS + i, DELETE_ACTION_DELETE);
        }

        uint32_t ctStatus = 0;
        uint32_t unused1 = 0;
        uint32_t unused2 = 0;
        try {
            CT_SendReceiveFIB(context, CT_DELETE_MULTIPLE_CONTAINERS, &ctStatus, &unused1, &unused2, list.get(),
                              DELETE_LIST_SIZE, list.get(), DELETE_LIST_SIZE, 1, VM_ContainerConfig);
        } catch (...) {
            // Some drives may be gone even when the exchange broke down.
            CT_InvalidateCache(context);
            throw;
        }
        CT_InvalidateCache(context);

        std::memset(addresses, 0, sizeof(tag_FSA_CONTAINER) * requested);
        if (ctStatus == CT_STATUS_ALL_DELETED) {
            *count = 0;
            return FSA_STS_ALL_CONTAINERS_DELETED;
        }
        const FsaByteReader answer(list.get(), DELETE_LIST_SIZE);
        const uint32_t left = std::min(requested, answer.u32(DELETE_LIST_COUNT));
        for (uint32_t i = 0; i < left; ++i)
            addresses[i].uniqueId = answer.u32(DELETE_LIST_UIDS + 4 * i);
        *count = left;
        return FSA_STS_SOME_CONTAINERS_LEFT;
    });
}
