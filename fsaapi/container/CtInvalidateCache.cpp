#include "fsaapi/container/CtInvalidateCache.h"

#include "fsaapi/container/CtReadMemo.h"
#include "fsaapi/core/FsaApiEntryExit.h"
#include "fsaapi/core/FsaContext.h"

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
