#include "fsaapi/ctrequests/logical/CtUpdateContainerLists.h"

#include "fsaapi/ctrequests/adapter/CtConfigRequests.h"
#include "fsaapi/ctrequests/logical/CtContainerList.h"
#include "fsaapi/ctrequests/exchange/CtSendReceiveFib.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/ctrequests/adapter/FsaQorIoConfig.h"
#include "fsaapi/base/fib/FsaBytes.h"

#include <bitset>
#include <cstring>
#include <new>

namespace {

constexpr size_t NUMBER_SET_SIZE = 256;
constexpr int32_t NO_CONTAINER = -1;
using NumberSet = std::bitset<NUMBER_SET_SIZE>;

// Offsets of the logical-device record fields written to the trace.
enum : uint32_t {
    LD_SUPPORTED_OPTIONS1 = 0,
    LD_SUPPORTED_OPTIONS2 = 4,
    LD_HANDLE = 16,
    LD_UID = 24,
    LD_RAID_TYPE = 48,
    LD_PARENT = 52,
    LD_NUM_CHILDREN = 56,
    LD_CHILD_OFFSET = 60,
    LD_NUM_BLOCKS = 64,
    LD_BLOCK_SIZE = 80,
    LD_STRIPE_SIZE = 84,
    LD_FLAGS2 = 92,
    LD_FAULT_STATE = 96,
    LD_ONLINE_STATE = 100,
    LD_PERFORMANCE_FLAGS = 104,
    LD_FORCE_ONLINE_FLAGS = 108,
    LD_TASK_TYPE = 120,
    LD_TASK_PROGRESS = 124,
    LD_TASK_STATE = 128,
    LD_TASK_PRIORITY = 132,
    LD_READ_CACHE_SETTING = 144,
    LD_WRITE_CACHE_SETTING = 148,
    LD_WRITE_CACHE_FLAGS = 152,
    LD_WRITE_CACHE_MODE = 156,
    LD_R6_TABLE_VERSION = 176,
    LD_R6_NUM_DATA = 180,
    LD_R6_NUM_PARITY = 184,
    LD_R6_REBUILD_MAP = 188,
    LD_SS_FLAGS = 192,
    LD_SS_ORIGINAL = 196,
    LD_SS_USED_BLOCKS = 200,
    LD_SS_ALERT_AT_BLOCK = 208,
    LD_MORPH_SOURCE = 224,
    LD_MORPH_DESTINATION = 228,
    LD_BAD_UNIT_COUNT = 264,
    LD_NAME = 296,
    LD_NAME_SIZE = 16,
};

void markNumber(NumberSet& set, int32_t number)
{
    if (number >= 0 && static_cast<size_t>(number) < NUMBER_SET_SIZE)
        set.set(static_cast<size_t>(number));
}
bool hasNumber(const NumberSet& set, int32_t number)
{
    return number >= 0 && static_cast<size_t>(number) < NUMBER_SET_SIZE && set.test(static_cast<size_t>(number));
}

void traceRecord(const FsaApiEntryExit& trace, size_t index, const std::vector<unsigned char>& bytes)
{
    const FsaByteReader r(bytes.data(), bytes.size());
    char name[LD_NAME_SIZE + 1] = {};
    r.copy(LD_NAME, name, LD_NAME_SIZE);
    trace.logToFileV("index:%d  devInfo:%x", static_cast<int>(index), r.u32(LD_HANDLE));
    trace.logToFileV("supportedOptions1:%x  supportedOptions2:%x", r.u32(LD_SUPPORTED_OPTIONS1),
                     r.u32(LD_SUPPORTED_OPTIONS2));
    trace.logToFileV("hLogDev:%x  containerNum:%d  uid:%x", r.u32(LD_HANDLE), r.s32(QORIO_LOGDEV_CONTAINER_NUM),
                     r.u32(LD_UID));
    trace.logToFileV("raidType:%d  numChildren:%d", r.s32(LD_RAID_TYPE), r.s32(LD_NUM_CHILDREN));
    trace.logToFileV("hParentLogDev:%x  childOffset:%d", r.u32(LD_PARENT), r.s32(LD_CHILD_OFFSET));
    trace.logToFileV("numBlocks:%x  blockSize:%x  stripeSize:%x", static_cast<unsigned>(r.u64(LD_NUM_BLOCKS)),
                     r.u32(LD_BLOCK_SIZE), r.u32(LD_STRIPE_SIZE));
    trace.logToFileV("flags1:%x  flags2:%x  performanceFlags:%x  forceOnlineFlags:%x", r.u32(QORIO_LOGDEV_FLAGS1),
                     r.u32(LD_FLAGS2), r.u32(LD_PERFORMANCE_FLAGS), r.u32(LD_FORCE_ONLINE_FLAGS));
    trace.logToFileV("faultState:%x  onlineState:%x", r.u32(LD_FAULT_STATE), r.u32(LD_ONLINE_STATE));
    trace.logToFileV("taskType:%x  taskProgress:%x  taskState:%x  taskPriority:%x", r.u32(LD_TASK_TYPE),
                     r.u32(LD_TASK_PROGRESS), r.u32(LD_TASK_STATE), r.u32(LD_TASK_PRIORITY));
    trace.logToFileV("readCacheSetting:%x  writeCacheSetting:%x  writeCacheFlags:%x  writeCacheMode:%x",
                     r.u32(LD_READ_CACHE_SETTING), r.u32(LD_WRITE_CACHE_SETTING), r.u32(LD_WRITE_CACHE_FLAGS),
                     r.u32(LD_WRITE_CACHE_MODE));
    trace.logToFileV("r6TableVersion:%x  r6NumData:%x  r6NumParity:%x  r6RebuildPartitionMap:%x",
                     r.u32(LD_R6_TABLE_VERSION), r.u32(LD_R6_NUM_DATA), r.u32(LD_R6_NUM_PARITY),
                     r.u32(LD_R6_REBUILD_MAP));
    trace.logToFileV("ssFlags:%x  ssHOriginal:%x  ssUsedBlocks:%x  ssAlertAtBlock:%x", r.u32(LD_SS_FLAGS),
                     r.u32(LD_SS_ORIGINAL), static_cast<unsigned>(r.u64(LD_SS_USED_BLOCKS)),
                     static_cast<unsigned>(r.u64(LD_SS_ALERT_AT_BLOCK)));
    trace.logToFileV("hMorphSource:%x  hMorphDestination:%x", r.u32(LD_MORPH_SOURCE), r.u32(LD_MORPH_DESTINATION));
    trace.logToFileV("badUnitCount:%d", r.s32(LD_BAD_UNIT_COUNT));
    // The name comes from the adapter: it is passed as data.
    trace.logToFileV("name:%s", name);
}

// Gives every offline device whose number another device already shows
// the lowest number that neither list uses.
void renumberOffline(std::vector<std::vector<unsigned char>>& records, NumberSet& used, const NumberSet& offline)
{
    for (std::vector<unsigned char>& record : records) {
        FsaByteWriter out(record.data(), record.size());
        const int32_t number = out.reader().s32(QORIO_LOGDEV_CONTAINER_NUM);
        if (number == NO_CONTAINER || FsaBit(out.reader().u32(QORIO_LOGDEV_FLAGS1), QORIO_FLAGS1_SSD_CACHE))
            continue;
        if (!hasNumber(used, number)) {
            markNumber(used, number);
            continue;
        }
        for (size_t free = 0; free < NUMBER_SET_SIZE; ++free) {
            if (used.test(free) || offline.test(free))
                continue;
            out.u32(QORIO_LOGDEV_CONTAINER_NUM, static_cast<uint32_t>(free));
            used.set(free);
            break;
        }
    }
}

FSA_STATUS updateLists(FSAAPI_CONTEXT* context, const FsaApiEntryExit& trace)
{
    FsaQorIoContainerLists& lists = context->m_qorIoLists;
    if (!FsaBit(context->m_generalInfo.fsaSupportedOptions2, FSA_OPT2_QORIO_INTERFACE)) {
        CtReadMaxContainers(context);
        return FSA_STS_NOT_SUPPORTED;
    }
    lists.available = false;
    CT_GetContainerList(context, QORIO_CMD_GET_LOGDEV_LIST);
    CT_GetContainerList(context, QORIO_CMD_GET_OFFLINE_LOGDEV_LIST);
    const std::vector<uint32_t>& online = lists.onlineList.entries;
    const std::vector<uint32_t>& offlineHandles = lists.offlineList.entries;

    std::vector<std::vector<unsigned char>> records;
    std::vector<uint32_t> uids;
    try {
        records.assign(offlineHandles.size(), std::vector<unsigned char>(QORIO_LOGDEV_INFO_SIZE, 0));
        uids.assign(online.size(), 0);
    } catch (const std::bad_alloc&) {
        return FSA_STS_OUT_OF_MEMORY;
    }
    NumberSet used, offline;

    for (size_t i = 0; i < online.size(); ++i) {
        markNumber(used, static_cast<int32_t>(online[i]));
        uint32_t p0 = online[i], uid = 0;
        if (CT_SendReceiveFIB(context, CT_CID_TO_32BITS_UID, &p0, &uid, nullptr, nullptr, 0, nullptr, 0, 0,
                              VM_ContainerConfig) == FSA_STS_SUCCESS)
            uids[i] = uid;
    }

    for (size_t i = 0; i < offlineHandles.size(); ++i) {
        std::vector<unsigned char>& record = records[i];
        uint32_t p0 = offlineHandles[i], p1 = QORIO_CMD_GET_OFFLINE_LOGDEV_LIST, p2 = CT_STATUS_OK;
        const FSA_STATUS sent = CT_SendReceiveFIB(context, CT_GET_LOGDEV_INFO, &p0, &p1, &p2, nullptr, 0, record.data(),
                                                  QORIO_LOGDEV_INFO_SIZE, 0, VM_ContainerConfig);
        trace.logToFileV("CT_GET_LOGDEV_INFO  fsaStatus:%d  status:%d", sent, static_cast<int>(p2));
        const int32_t number = FsaByteReader(record.data(), record.size()).s32(QORIO_LOGDEV_CONTAINER_NUM);
        if (sent != FSA_STS_SUCCESS || p2 != CT_STATUS_OK || number == NO_CONTAINER) {
            std::memset(record.data(), 0xFF, record.size());
            continue;
        }
        markNumber(offline, number);
        traceRecord(trace, i, record);
    }

    renumberOffline(records, used, offline);
    lists.online = std::move(uids);
    lists.offline = std::move(records);
    lists.available = true;
    return FSA_STS_SUCCESS;
}

} // namespace

FSA_STATUS CT_UpdateContainerLists(FSAAPI_CONTEXT* context)
{
    FsaApiEntryExit trace("CT_UpdateContainerLists");
    if (context == nullptr)
        return FSA_STS_BAD_PARAMETER;
    try {
        return updateLists(context, trace);
    } catch (FSA_STATUS status) {
        return status;
    } catch (const std::bad_alloc&) {
        return FSA_STS_OUT_OF_MEMORY;
    }
}
