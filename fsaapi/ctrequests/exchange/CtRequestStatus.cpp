#include "fsaapi/ctrequests/exchange/CtRequestStatus.h"

#include "fsaapi/ctrequests/exchange/CtInvalidateCache.h"
#include "fsaapi/ctrequests/exchange/CtSendReceiveFib.h"

FSA_STATUS CtMapStatus(uint32_t ctStatus, std::initializer_list<CtStatusMapping> mappings, FSA_STATUS otherwise)
{
    for (const CtStatusMapping& mapping : mappings)
        if (mapping.ctStatus == ctStatus)
            return mapping.status;
    return otherwise;
}

CtReply CtSend(FSAAPI_CONTEXT* context, const CtRequest& request, int throwOnError)
{
    CtReply reply{FSA_STS_SUCCESS, request.param0, request.param1, request.param2};
    reply.exchange = CT_SendReceiveFIB(context, request.subcommand, &reply.ctStatus, &reply.result1, &reply.result2,
                                       request.data, request.dataLength, request.answer,
                                       request.answer != nullptr ? request.answerSize : 0, throwOnError,
                                       VM_ContainerConfig, nullptr, nullptr, &reply.delivered);
    return reply;
}

CtReply CtSendExpecting(FSAAPI_CONTEXT* context, const CtRequest& request, uint32_t success,
                        std::initializer_list<CtStatusMapping> mappings, FSA_STATUS otherwise)
{
    const CtReply reply = CtSend(context, request, 1);
    if (reply.ctStatus != success)
        FsaThrow(CtMapStatus(reply.ctStatus, mappings, otherwise));
    return reply;
}

CtReply CtSendChangingConfig(FSAAPI_CONTEXT* context, const CtRequest& request, uint32_t success,
                             std::initializer_list<CtStatusMapping> mappings, FSA_STATUS otherwise)
{
    try {
        const CtReply reply = CtSendExpecting(context, request, success, mappings, otherwise);
        CT_InvalidateCache(context);
        return reply;
    } catch (FSA_STATUS) {
        CT_InvalidateCache(context);
        throw;
    }
}
