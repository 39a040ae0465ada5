/*
 * Reads two context words, after a null test, without asking the adapter.
 */
#include "fsaapi/context/PckHostDriver.h"

#include "fsaapi/context/FsaContext.h"

bool PCK_HasNoHostDriver(const FSAAPI_CONTEXT* context)
{
    return context != nullptr && context->m_remote == 0 && context->m_noHostDriver == 1;
}
