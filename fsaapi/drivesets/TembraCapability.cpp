#include "fsaapi/drivesets/TembraCapability.h"

#include "fsaapi/context/FsaGeneralInfo.h"
#include "fsaapi/ctrequests/logical/CtSsdCachePool.h"
#include "fsaapi/context/FsaContext.h"

void TembraRequirePool(const FSAAPI_CONTEXT* context)
{
    const uint32_t options = context->m_generalInfo.fsaSupportedOptions3;
    if (!FsaBit(options, FSA_OPT3_SSD_CACHE_POOL) || FsaBit(options, FSA_OPT3_TEMBRA_NEWER))
        FsaThrow(FSA_STS_NOT_SUPPORTED);
}
