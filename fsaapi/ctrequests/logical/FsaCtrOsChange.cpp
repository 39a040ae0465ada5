#include "fsaapi/ctrequests/logical/FsaCtrOsChange.h"

#include "fsaapi/context/PckHostDriver.h"
#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/handles/FsaHandleTable.h"

#include <memory>

namespace {

// The adapter presents its logical drives to the host by itself.
constexpr unsigned FSA_OPT_SELF_EXPOSING = 25;

// Runs `body(context)` for the handle form: 9 for an unknown handle, a
// thrown status returned.
template <typename Body>
FSA_STATUS withContext(FSA_HANDLE handle, Body&& body)
{
    return FsaApiBoundary([&]() -> FSA_STATUS {
        FSAAPI_CONTEXT* context = UtilGetContextFromHandle(handle);
        if (context == nullptr)
            return FSA_STS_INVALID_HANDLE;
        return body(context);
    });
}

// Hands `record` to the OS layer's completion `complete`, which consumes it.
template <typename Record>
FSA_STATUS completeWith(const char* name, void (*complete)(FSAAPI_CONTEXT*, uint32_t, int, Record*),
                        FSAAPI_CONTEXT* context, uint32_t ctr, int failed, Record* record)
{
    FsaApiEntryExit trace(name);
    return FsaApiBoundary([&]() -> FSA_STATUS {
        complete(context, ctr, failed, record);
        return FSA_STS_SUCCESS;
    });
}

} // namespace

FSA_STATUS FsaCtrIsSystemBootDevice(FSAAPI_CONTEXT* context, uint32_t ctr, int* isBoot)
{
    FsaApiEntryExit trace("FsaCtrIsSystemBootDevice");
    return FsaApiBoundary([&]() -> FSA_STATUS {
        if (isBoot == nullptr)
            return FSA_STS_BAD_PARAMETER;
        *isBoot = faos_CtrIsSystemBootDevice(context, ctr);
        return FSA_STS_SUCCESS;
    });
}

FSA_STATUS FsaPrepareCtrForChange(FSAAPI_CONTEXT* context, uint32_t ctr, FAOS_CTR_CHANGE_BASE** record)
{
    FsaApiEntryExit trace("FsaPrepareCtrForChange");
    return FsaApiBoundary([&]() -> FSA_STATUS {
        if (record == nullptr)
            return FSA_STS_BAD_PARAMETER;
        *record = nullptr;
        *record = faos_PrepareCtrForChange(context, ctr);
        return FSA_STS_SUCCESS;
    });
}

FSA_STATUS FsaPrepareCtrForChange(FSA_HANDLE handle, uint32_t ctr, FAOS_CTR_CHANGE_BASE** record)
{
    if (record != nullptr)
        *record = nullptr;
    return withContext(handle, [&](FSAAPI_CONTEXT* context) { return FsaPrepareCtrForChange(context, ctr, record); });
}

FSA_STATUS FsaCtrChangeComplete(FSAAPI_CONTEXT* context, uint32_t ctr, int failed, FAOS_CTR_CHANGE_BASE* record)
{
    return completeWith("FsaCtrChangeComplete", faos_CtrChangeComplete, context, ctr, failed, record);
}

FSA_STATUS FsaCtrChangeComplete(FSA_HANDLE handle, uint32_t ctr, int failed, FAOS_CTR_CHANGE_BASE* record)
{
    // The record is the caller's to give up on every path, also when the
    // handle is unknown.
    std::unique_ptr<FAOS_CTR_CHANGE_BASE> owned(record);
    return withContext(handle, [&](FSAAPI_CONTEXT* context) {
        return FsaCtrChangeComplete(context, ctr, failed, owned.release());
    });
}

FSA_STATUS FsaExposeCtrToOs(FSAAPI_CONTEXT* context, uint32_t ctr, int flag)
{
    FsaApiEntryExit trace("FsaExposeCtrToOs");
    return FsaApiBoundary([&]() -> FSA_STATUS {
        if (context == nullptr)
            return FSA_STS_INVALID_HANDLE;
        if (FsaBit(context->m_generalInfo.fsaSupportedOptions, FSA_OPT_SELF_EXPOSING))
            return FSA_STS_SUCCESS;
        faos_ExposeCtrToOs(context, ctr, flag);
        return FSA_STS_SUCCESS;
    });
}

FSA_STATUS FsaExposeCtrToOs(FSA_HANDLE handle, uint32_t ctr, int flag)
{
    return withContext(handle, [&](FSAAPI_CONTEXT* context) { return FsaExposeCtrToOs(context, ctr, flag); });
}

FSA_STATUS FsaPrepareCtrForRemoval(FSAAPI_CONTEXT* context, uint32_t ctr, int permanent, int force,
                                   FAOS_CTR_REMOVE_BASE** record)
{
    FsaApiEntryExit trace("FsaPrepareCtrForRemoval");
    return FsaApiBoundary([&]() -> FSA_STATUS {
        if (record == nullptr)
            return FSA_STS_BAD_PARAMETER;
        *record = nullptr;
        if (PCK_HasNoHostDriver(context))
            return FSA_STS_SUCCESS;
        FAOS_CTR_REMOVE_BASE* prepared = faos_PrepareCtrForRemoval(context, ctr, permanent, force);
        if (prepared != nullptr) {
            *record = prepared;
            return FSA_STS_SUCCESS;
        }
        if (context != nullptr && context->m_noHostDriver == 1)
            return FSA_STS_SUCCESS;
        return FSA_STS_NO_REMOVAL_RECORD;
    });
}

FSA_STATUS FsaPrepareCtrForRemoval(FSA_HANDLE handle, uint32_t ctr, int permanent, int force,
                                   FAOS_CTR_REMOVE_BASE** record)
{
    if (record != nullptr)
        *record = nullptr;
    return withContext(handle, [&](FSAAPI_CONTEXT* context) {
        return FsaPrepareCtrForRemoval(context, ctr, permanent, force, record);
    });
}

FSA_STATUS FsaCtrRemovalComplete(FSAAPI_CONTEXT* context, uint32_t ctr, int failed, FAOS_CTR_REMOVE_BASE* record)
{
    return completeWith("FsaCtrRemovalComplete", faos_CtrRemovalComplete, context, ctr, failed, record);
}

FSA_STATUS FsaCtrRemovalComplete(FSA_HANDLE handle, uint32_t ctr, int failed, FAOS_CTR_REMOVE_BASE* record)
{
    std::unique_ptr<FAOS_CTR_REMOVE_BASE> owned(record);
    return withContext(handle, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (PCK_HasNoHostDriver(context))
            return FSA_STS_SUCCESS;
        return FsaCtrRemovalComplete(context, ctr, failed, owned.release());
    });
}
