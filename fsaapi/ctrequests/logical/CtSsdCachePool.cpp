#include "fsaapi/ctrequests/logical/CtSsdCachePool.h"

#include "fsaapi/ctrequests/exchange/CtDriveList.h"
#include "fsaapi/ctrequests/exchange/CtPackedDateTime.h"
#include "fsaapi/ctrequests/exchange/CtRequestStatus.h"
#include "fsaapi/ctrequests/exchange/CtSendReceiveFib.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/context/FsaContext.h"

#include <cstring>
#include <limits>

namespace {

constexpr FSA_STATUS FSA_STS_NULL_RECORD = 19;

bool has(FSAAPI_CONTEXT* context, unsigned bit) { return FsaBit(context->m_generalInfo.fsaSupportedOptions3, bit); }

// The pool changes and the adapter-wide dirty-data query belong to the
// older generation only.
bool olderGenerationWith(FSAAPI_CONTEXT* context, unsigned bit)
{
    return !has(context, FSA_OPT3_TEMBRA_NEWER) && has(context, bit);
}

CtRequest poolRequest(uint32_t operation, uint32_t p1 = 0, uint32_t p2 = 0)
{
    return CtRequest{CT_ITP_SUPPORT_RRC_POOL, operation, p1, p2};
}

// A pool change carrying `count` handles; refusals by `mappings`, the
// exchange's result otherwise.
FSA_STATUS changePool(FSAAPI_CONTEXT* context, CtRequest request, const uint32_t* handles, uint32_t count,
                      std::initializer_list<CtStatusMapping> mappings)
{
    if (!olderGenerationWith(context, FSA_OPT3_SSD_CACHE_POOL))
        return FSA_STS_NOT_SUPPORTED;
    CtDriveList list;
    if (!CtFillDriveList(list, handles, count))
        return FSA_STS_BAD_PARAMETER;
    request.data = list.bytes.data();
    request.dataLength = CT_DRIVE_LIST_SIZE;
    const CtReply reply = CtSend(context, request, 0);
    if (reply.exchange != FSA_STS_SUCCESS)
        return reply.exchange;
    return CtMapStatus(reply.ctStatus, mappings, reply.exchange);
}

// A dirty-data query: the exchange's failure, else the CT status mapped.
FSA_STATUS dirtyData(FSAAPI_CONTEXT* context, const CtRequest& request, std::initializer_list<CtStatusMapping> mappings)
{
    const CtReply reply = CtSend(context, request, 0);
    if (reply.exchange != FSA_STS_SUCCESS)
        return reply.exchange;
    return CtMapStatus(reply.ctStatus, mappings, FSA_STS_SUCCESS);
}

} // namespace

FSA_STATUS CT_StartTembraBgCheck(FSAAPI_CONTEXT* context)
{
    FsaApiEntryExit trace("CT_StartTembraBgCheck");
    if (!has(context, FSA_OPT3_TEMBRA_NEWER))
        return FSA_STS_NOT_SUPPORTED;
    const CtReply reply = CtSend(context, poolRequest(TEMBRA_OP_BG_CHECK, 0xFFFFFFFFu), 0);
    if (reply.exchange != FSA_STS_SUCCESS)
        return reply.exchange;
    return CtMapStatus(reply.ctStatus,
                       {{163, FSA_STS_SUCCESS}, {166, 650}, {167, 651}, {169, 652}, {176, 649}, {CT_STATUS_OK, 647}, {CT_STATUS_DEVICE_NOT_FOUND, 92},
                        {431, 666}},
                       667);
}

FSA_STATUS CT_GetTembraContainerList(FSAAPI_CONTEXT* context, uint32_t* list, uint32_t* count)
{
    FsaApiEntryExit trace("CT_GetTembraContainerList");
    if (!has(context, FSA_OPT3_TEMBRA_NEWER))
        return FSA_STS_NOT_SUPPORTED;
    if (count == nullptr || (list == nullptr && *count != 0))
        return FSA_STS_BAD_PARAMETER;
    const uint32_t room = *count;
    *count = 0;
    if (room == 0)
        return FSA_STS_TEMBRA_LIST_EMPTY;
    // The answer is asked as many bytes as the caller's words hold, so that
    // it can neither be cut short of the room given nor run past it.
    const uint32_t bytes = room > std::numeric_limits<uint32_t>::max() / 4 ? std::numeric_limits<uint32_t>::max() & ~3u
                                                                          : room * 4;
    std::memset(list, 0, bytes);
    CtRequest request = poolRequest(TEMBRA_OP_CONTAINER_LIST);
    request.answer = list;
    request.answerSize = bytes;
    const CtReply reply = CtSend(context, request, 0);
    if (reply.exchange != FSA_STS_SUCCESS)
        return reply.exchange;
    if (reply.ctStatus != CT_STATUS_OK)
        return FSA_STS_FAILURE;
    const uint32_t words = bytes / 4;
    for (uint32_t i = 0; i < words; ++i) {
        if (list[i] == 0) {
            *count = i;
            return i == 0 ? FSA_STS_TEMBRA_LIST_EMPTY : FSA_STS_SUCCESS;
        }
    }
    *count = words;
    return FSA_STS_TEMBRA_LIST_UNENDED;
}

FSA_STATUS CT_GetTembraFeatures(FSAAPI_CONTEXT* context, TembraFeatures* features)
{
    FsaApiEntryExit trace("CT_GetTembraFeatures");
    if (!has(context, FSA_OPT3_TEMBRA_NEWER))
        return FSA_STS_NOT_SUPPORTED;
    if (features == nullptr)
        return FSA_STS_NULL_RECORD;
    unsigned char answer[sizeof(TembraFeatures)] = {};
    CtRequest request = poolRequest(TEMBRA_OP_FEATURES);
    request.answer = answer;
    request.answerSize = sizeof answer;
    const CtReply reply = CtSend(context, request, 0);
    if (reply.exchange != FSA_STS_SUCCESS)
        return reply.exchange;
    if (reply.ctStatus != CT_STATUS_OK)
        return FSA_STS_FAILURE;
    const FsaByteReader in(answer, sizeof answer);
    features->word0 = in.u32(0);
    features->word1 = in.u32(4);
    features->capacity = in.u64(8);
    return FSA_STS_SUCCESS;
}

FSA_STATUS CT_ClearTembraPool(FSAAPI_CONTEXT* context)
{
    FsaApiEntryExit trace("CT_ClearTembraPool");
    return changePool(context, poolRequest(TEMBRA_OP_REMOVE_DRIVES), nullptr, 0, {{422, 630}, {427, 639}});
}

FSA_STATUS CT_RemoveDriveFromCachePool(FSAAPI_CONTEXT* context, const uint32_t* handles, uint32_t count)
{
    FsaApiEntryExit trace("CT_RemoveDriveFromCachePool");
    return changePool(context, poolRequest(TEMBRA_OP_REMOVE_DRIVES), handles, count, {{422, 630}, {427, 638}});
}

FSA_STATUS CT_AddDriveToCachePool(FSAAPI_CONTEXT* context, const uint32_t* handles, uint32_t count)
{
    FsaApiEntryExit trace("CT_AddDriveToCachePool");
    const CtPackedDateTime now = CtPackDateTime();
    return changePool(context, poolRequest(TEMBRA_OP_ADD_DRIVES, now.packed, now.yearSince1900 & 0xFFFFu), handles,
                      count, {{420, 628}, {426, 637}});
}

FSA_STATUS CT_HasDirtyData(FSAAPI_CONTEXT* context, uint32_t container)
{
    FsaApiEntryExit trace("CT_HasDirtyData");
    if (!has(context, FSA_OPT3_TEMBRA_WRITE_CACHE))
        return FSA_STS_NOT_SUPPORTED;
    return dirtyData(context, poolRequest(TEMBRA_OP_DIRTY_DATA, container), {{CT_STATUS_DEVICE_NOT_FOUND, 641}, {428, 639}, {429, 640}});
}

FSA_STATUS CT_HasDirtyData(FSAAPI_CONTEXT* context)
{
    FsaApiEntryExit trace("CT_HasDirtyData");
    if (!olderGenerationWith(context, FSA_OPT3_TEMBRA_WRITE_CACHE))
        return FSA_STS_NOT_SUPPORTED;
    return dirtyData(context, poolRequest(TEMBRA_OP_DIRTY_DATA), {{428, 639}, {429, 640}});
}

FSA_STATUS CT_UpdateTembraWriteCacheSettings(FSAAPI_CONTEXT* context, uint32_t container, uint32_t kind, uint32_t value)
{
    FsaApiEntryExit trace("CT_UpdateTembraWriteCacheSettings");
    const uint32_t operation = kind == 1   ? TEMBRA_OP_WRITE_CACHE_KIND1
                               : kind == 3 ? TEMBRA_OP_WRITE_CACHE_KIND3
                                           : TEMBRA_OP_WRITE_CACHE_KIND2;
    if (!has(context, FSA_OPT3_TEMBRA_WRITE_CACHE) ||
        (container == TEMBRA_ALL_CONTAINERS && operation != TEMBRA_OP_WRITE_CACHE_KIND1) ||
        (operation == TEMBRA_OP_WRITE_CACHE_KIND3 && value == 0xFFFFFFFFu))
        FsaThrow(FSA_STS_NOT_SUPPORTED);
    const CtReply reply = CtSend(context, poolRequest(operation, container, value), 1);
    const FSA_STATUS status = CtMapStatus(reply.ctStatus, {{414, 632}, {416, 634}, {418, 635}}, FSA_STS_SUCCESS);
    return FsaReturnOrThrow(status, 1);
}

FSA_STATUS CT_UpdateITPCacheSettings(FSAAPI_CONTEXT* context, uint32_t container, uint32_t enable)
{
    FsaApiEntryExit trace("CT_UpdateITPCacheSettings");
    if (!has(context, FSA_OPT3_SSD_CACHE_POOL) && !has(context, FSA_OPT3_TEMBRA_NEWER))
        FsaThrow(FSA_STS_NOT_SUPPORTED);
    const uint32_t operation = enable != 0 ? TEMBRA_OP_ITP_ENABLE : TEMBRA_OP_ITP_DISABLE;
    const CtReply reply = CtSend(context, poolRequest(operation, container), 1);
    return FsaReturnOrThrow(CtMapStatus(reply.ctStatus, {{410, 624}, {412, 626}}, FSA_STS_SUCCESS), 1);
}
