#include "fsaapi/checks/PckAdapterKind.h"

#include "fsaapi/context/FsaContext.h"

bool PCK_IsHarvoServerRomb(const FSAAPI_CONTEXT* context)
{
    const uint32_t type = context->m_generalInfo.adapterType;
    return type == 9 || type == 13 || type == 14;
}

bool PCK_IsHarvoServerLegacy(const FSAAPI_CONTEXT* context)
{
    return PCK_IsHarvoServerRomb(context) || context->m_generalInfo.adapterType == 8;
}
