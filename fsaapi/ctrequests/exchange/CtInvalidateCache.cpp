#include "fsaapi/ctrequests/exchange/CtInvalidateCache.h"

#include "fsaapi/ctrequests/exchange/CtReadMemo.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/context/FsaContext.h"

void CT_InvalidateCache(FSAAPI_CONTEXT* context)
{
    FsaApiEntryExit trace("CT_InvalidateCache");
    if (context == nullptr)
        return;
    context->m_cacheValid = 0;
    CtReadMemoDrop(context);
    if (context->m_cacheChanged != 0 && context->m_cacheChangeCallback != nullptr)
        context->m_cacheChangeCallback(context->m_hAdapter, context->m_cacheChangeValue);
}
