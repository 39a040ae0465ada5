#include "fsaapi/ctrequests/logical/CtPowerManagement.h"

#include "fsaapi/ctrequests/exchange/CtRequestStatus.h"
#include "fsaapi/ctrequests/exchange/CtSendReceiveFib.h"
#include "fsaapi/ctrequests/logical/CtSsdCachePool.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/context/FsaContext.h"

namespace {

constexpr uint32_t PM_SET = 2;

} // namespace

FSA_STATUS CT_SetPowerManagement(FSAAPI_CONTEXT* context, uint32_t container, const PM_CONFIG_DATA_S* settings)
{
    FsaApiEntryExit trace("CT_SetPowerManagement");
    if (!FsaBit(context->m_generalInfo.fsaSupportedOptions3, FSA_OPT3_POWER_MANAGEMENT))
        return FSA_STS_NOT_SUPPORTED;
    if (settings == nullptr)
        return FSA_STS_BAD_PARAMETER;
    CtRequest request{CT_PM_CONFIGURATION, PM_SET, container};
    request.data = settings;
    request.dataLength = sizeof *settings;
    // Parameter 0 still holds the operation when no answer arrived.
    const CtReply reply = CtSend(context, request, 0);
    if (reply.exchange != FSA_STS_SUCCESS)
        return FSA_STS_CT_BAD_STATUS;
    return CtMapStatus(reply.ctStatus, {{CT_STATUS_OK, reply.exchange}, {CT_STATUS_DEVICE_NOT_FOUND, 92}, {12, FSA_STS_CONTAINER_NOT_FOUND}},
                       FSA_STS_CT_BAD_STATUS);
}
