#include "fsaapi/ctrequests/logical/CtContainerList.h"

#include "fsaapi/ctrequests/adapter/CtAdapterRequests.h"
#include "fsaapi/ctrequests/exchange/CtSendReceiveFib.h"
#include "fsaapi/ctrequests/exchange/CtStatusMaps.h"
#include "fsaapi/ctrequests/logical/CtSsdCachePool.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/ctrequests/adapter/FsaQorIoConfig.h"
#include "fsaapi/base/fib/FsaBytes.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <vector>

namespace {

constexpr uint32_t SSD_CACHE_LIST_ROOM = 512;

// The SSD-cache logical drives of the process, fetched anew by every online
// list request and emptied of the numbers the lists take up.
struct SsdCacheList {
    std::mutex mutex;
    std::vector<uint32_t> numbers;
    bool fetched = false;
};
SsdCacheList& ssdCacheList()
{
    static SsdCacheList list;
    return list;
}

const char* kindName(QORIO_COMMANDS_T kind)
{
    return kind == QORIO_CMD_GET_LOGDEV_LIST ? "QORIO_CMD_GET_LOGDEV_LIST" : "QORIO_CMD_GET_OFFLINE_LOGDEV_LIST";
}

void refetchSsdCacheList(FSAAPI_CONTEXT* context, SsdCacheList& list)
{
    std::vector<uint32_t> numbers(SSD_CACHE_LIST_ROOM, 0);
    uint32_t count = SSD_CACHE_LIST_ROOM;
    // An adapter that gives no list (one without the SSD cache's newer
    // interface leaves the count as it was) has no number to look for: the
    // zeroed room is not a list of logical drive 0. A list that fills the
    // room is a list all the same.
    const FSA_STATUS status = CT_GetTembraContainerList(context, numbers.data(), &count);
    if (status != FSA_STS_SUCCESS && status != FSA_STS_TEMBRA_LIST_UNENDED)
        count = 0;
    numbers.resize(std::min(count, SSD_CACHE_LIST_ROOM));
    list.numbers = std::move(numbers);
    list.fetched = true;
}

// True when logical drive `number` is an SSD-cache device of list `kind`.
bool isSsdCacheDeviceOf(FSAAPI_CONTEXT* context, uint32_t number, QORIO_COMMANDS_T kind)
{
    unsigned char record[QORIO_LOGDEV_INFO_SIZE] = {};
    uint32_t p0 = number, p1 = kind, p2 = CT_STATUS_OK;
    const FSA_STATUS sent = CT_SendReceiveFIB(context, CT_GET_LOGDEV_INFO, &p0, &p1, &p2, nullptr, 0, record,
                                              sizeof record, 0, VM_ContainerConfig);
    if (sent != FSA_STS_SUCCESS || p2 != CT_STATUS_OK)
        return false;
    return FsaBit(FsaByteReader(record, sizeof record).u32(QORIO_LOGDEV_FLAGS1), QORIO_FLAGS1_SSD_CACHE);
}

} // namespace

uint32_t CtReadMaxContainers(FSAAPI_CONTEXT* context)
{
    FsaQorIoContainerLists& lists = context->m_qorIoLists;
    if (lists.maxContainers == 0) {
        const uint32_t maxContainers = CT_GetContainerCount(context, nullptr, nullptr, nullptr, nullptr, 0);
        if (maxContainers > QORIO_MAX_CONTAINERS)
            FsaThrow(FSA_STS_BAD_ADAPTER_ANSWER);
        lists.maxContainers = maxContainers;
    }
    return lists.maxContainers;
}

uint32_t CT_GetContainerList(FSAAPI_CONTEXT* context, QORIO_COMMANDS_T kind)
{
    FsaApiEntryExit trace("CT_GetContainerList");
    if (kind != QORIO_CMD_GET_LOGDEV_LIST && kind != QORIO_CMD_GET_OFFLINE_LOGDEV_LIST)
        FsaThrow(FSA_STS_BAD_PARAMETER);
    SsdCacheList& ssd = ssdCacheList();
    std::lock_guard<std::mutex> ssdHold(ssd.mutex);
    if (kind == QORIO_CMD_GET_LOGDEV_LIST)
        ssd.fetched = false;

    FsaQorIoContainerLists& lists = context->m_qorIoLists;
    FsaQorIoLogDevList& list = kind == QORIO_CMD_GET_LOGDEV_LIST ? lists.onlineList : lists.offlineList;
    if (CtReadMaxContainers(context) == 0) {
        list.entries.clear();
        return 0;
    }
    if (!FsaBit(context->m_generalInfo.fsaSupportedOptions2, FSA_OPT2_QORIO_INTERFACE))
        return 0;

    std::vector<unsigned char> buffer;
    try {
        buffer.assign(static_cast<size_t>(lists.maxContainers) * 4 + 8, 0);
    } catch (const std::bad_alloc&) {
        FsaThrow(FSA_STS_OUT_OF_MEMORY);
    }
    list.present = true;
    uint32_t p0 = kind, p2 = CT_STATUS_OK;
    uint32_t delivered = 0;
    const FSA_STATUS sent = CT_SendReceiveFIB(context, CT_GET_CONTAINER_LIST, &p0, nullptr, &p2, nullptr, 0,
                                              buffer.data(), static_cast<uint32_t>(buffer.size()), 0,
                                              VM_ContainerConfig, nullptr, nullptr, &delivered);
    trace.logToFileV("CT_GET_CONTAINER_LIST  fsaStatus:%d  status:%d", sent, static_cast<int>(p2));
    const FSA_STATUS result = sent != FSA_STS_SUCCESS ? sent : CtRecordStatus(p2);
    if (result != FSA_STS_SUCCESS) {
        list.entries.clear();
        FsaThrow(result);
    }

    // The answer's count is held to the entries it delivered whole: the
    // zeroed rest of the buffer would list logical drive 0.
    const FsaByteReader answer(buffer.data(), std::min<size_t>(delivered, buffer.size()));
    list.age = answer.has(0, 4) ? answer.u32(0) : 0;
    const uint32_t counted = answer.has(4, 4) ? answer.u32(4) : 0;
    const uint32_t count = answer.wholeEntries(8, 4, std::min(counted, lists.maxContainers));
    list.entries.assign(count, 0);
    for (uint32_t i = 0; i < count; ++i)
        list.entries[i] = answer.u32(8 + 4 * static_cast<size_t>(i));

    if (!ssd.fetched)
        refetchSsdCacheList(context, ssd);
    for (auto number = ssd.numbers.begin(); number != ssd.numbers.end() && list.entries.size() < lists.maxContainers;) {
        trace.logToFileV("Looking for Tembra %d ", static_cast<int>(*number));
        if (!isSsdCacheDeviceOf(context, *number, kind)) {
            ++number;
            continue;
        }
        list.entries.push_back(*number);
        trace.logToFileV("Tembra %d found in %s", static_cast<int>(*number), kindName(kind));
        number = ssd.numbers.erase(number);
    }

    trace.logToFileV("age:%x  numLogDev:%d", list.age, static_cast<int>(list.entries.size()));
    for (size_t i = 0; i < list.entries.size(); ++i)
        trace.logToFileV("index:%d  logDev:%x", static_cast<int>(i), list.entries[i]);
    return static_cast<uint32_t>(list.entries.size());
}
