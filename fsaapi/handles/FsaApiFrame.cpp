#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/base/sync/FaosMutex.h"

FSA_STATUS FsaCheckAccess(FSA_ACCESS access, FsaCallKind kind)
{
    const bool writable = access == FSA_ACC_READ_WRITE || access == FSA_ACC_LL_READ_WRITE || access == FSA_ACC_UTILITY;
    switch (kind) {
    case FsaCallKind::Read:
        return access <= FSA_ACC_UTILITY ? FSA_STS_SUCCESS : FSA_STS_NEEDS_READ_ACCESS;
    case FsaCallKind::Write:
        return writable ? FSA_STS_SUCCESS : FSA_STS_NEEDS_READ_WRITE;
    case FsaCallKind::RawFib:
        // A caller-built FIB can change the adapter, so it needs a mode that
        // may write; the low-level read-only mode may not send one.
        return writable ? FSA_STS_SUCCESS : FSA_STS_NEEDS_RAW_ACCESS;
    }
    return FSA_STS_FAILURE;
}

namespace {

bool busyOnlyMode(FSA_ACCESS access) { return access == FSA_ACC_LL_READ_ONLY || access == FSA_ACC_UTILITY; }

} // namespace

FsaApiMutexHold::FsaApiMutexHold(FSAAPI_CONTEXT* context)
    : context_(context), busyOnly_(busyOnlyMode(context->m_access)), owner_(false)
{
    if (busyOnly_ || context_->m_apiMutex == nullptr) {
        busyOnly_ = true;
        context_->m_busy = 1;
        return;
    }
    context_->m_apiMutex->waitForAndGetMutex();
    if (context_->m_busy != 0) {
        context_->m_apiMutex->releaseMutex();
        return;
    }
    context_->m_busy = 1;
    owner_ = true;
}

FsaApiMutexHold::~FsaApiMutexHold()
{
    if (busyOnly_) {
        context_->m_busy = 0;
        return;
    }
    if (owner_) {
        context_->m_busy = 0;
        try {
            context_->m_apiMutex->releaseMutex();
        } catch (FSA_STATUS) {
        }
    }
}

FSAAPI_CONTEXT* FsaApiFrameEnter(FSA_HANDLE handle, const FsaCallNeeds& needs)
{
    FSAAPI_CONTEXT* context = UtilGetContextFromHandle(handle);
    if (context == nullptr)
        FsaThrow(FSA_STS_INVALID_HANDLE);
    const FSA_STATUS access = FsaCheckAccess(context->m_access, needs.kind);
    if (access != FSA_STS_SUCCESS)
        FsaThrow(access);
    if (needs.pauseCheck && context->m_paused != 0)
        FsaThrow(FSA_STS_CONTROLLER_PAUSED);
    return context;
}

void FsaApiFrameCheckOption(const FSAAPI_CONTEXT* context, const FsaCallNeeds& needs)
{
    if (needs.optionWord == nullptr)
        return;
    if (!FsaBit(context->m_generalInfo.*needs.optionWord, needs.optionBit))
        FsaThrow(FSA_STS_NOT_SUPPORTED);
}
