#include "fsaapi/ctrequests/logical/CtContainerUsage.h"

#include "fsaapi/base/tracing/FsaApiEntryExit.h"

FSA_CONTAINER_USAGE CT_GetContainerUsage(FSAAPI_CONTEXT* context, uint32_t container)
{
    FsaApiEntryExit trace("CT_GetContainerUsage");
    return faos_CtrGetUsage(context, container);
}
