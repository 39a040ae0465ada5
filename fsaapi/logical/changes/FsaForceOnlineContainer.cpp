// Forcing a failed logical drive back online.
#include "fsaapi/logical/changes/FsaForceOnlineContainer.h"

#include "fsaapi/ctrequests/logical/CtContainerList.h"
#include "fsaapi/ctrequests/exchange/CtInvalidateCache.h"
#include "fsaapi/ctrequests/exchange/CtSendReceiveFib.h"
#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/base/fib/FsaBytes.h"
#include "fsaapi/base/fib/FsaFib.h"
#include "fsaapi/handles/fib/FsaFibTransport.h"

namespace {

constexpr uint16_t FORCE_ONLINE_PAYLOAD = 480;
constexpr uint32_t CT_STATUS_FORCED_ONLINE = 287;

// What each refusal of the controller means to the caller.
struct ForceOnlineRefusal {
    uint32_t ctStatus;
    FSA_STATUS status;
};
constexpr ForceOnlineRefusal FORCE_ONLINE_REFUSALS[] = {
    {390, FSA_STS_FORCE_ONLINE_613},
    {391, FSA_STS_FORCE_ONLINE_NO_FIRST_FAILED},
    {392, FSA_STS_FORCE_ONLINE_614},
    {393, FSA_STS_CONTAINER_NOT_FOUND},
    {394, FSA_STS_FORCE_ONLINE_618},
    {395, FSA_STS_FORCE_ONLINE_ALREADY_ONLINE},
    {396, FSA_STS_FORCE_ONLINE_615},
    {397, FSA_STS_FORCE_ONLINE_617},
};

FSA_STATUS forceOnlineResult(uint32_t ctStatus)
{
    if (ctStatus == CT_STATUS_FORCED_ONLINE)
        return FSA_STS_SUCCESS;
    for (const ForceOnlineRefusal& refusal : FORCE_ONLINE_REFUSALS)
        if (refusal.ctStatus == ctStatus)
            return refusal.status;
    return FSA_STS_FAILURE;
}

} // namespace

FSA_STATUS FsaContainerForceOnline(FSA_HANDLE handle, const tag_FSA_CONTAINER* address, uint32_t command,
                                   uint32_t value)
{
    return FsaApiCall("FsaContainerForceOnline", handle, FsaCallNeeds{FsaCallKind::Write},
                      [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (command == 0 || address == nullptr)
            return FSA_STS_BAD_PARAMETER;
        FsaQorIoLogDevList& offline = context->m_qorIoLists.offlineList;
        if (!offline.present)
            CT_GetContainerList(context, QORIO_CMD_GET_OFFLINE_LOGDEV_LIST);

        _FIB fib;
        FsaFibPrepare(fib.bytes, FSA_FIB_SIZE, ContainerCommand, FORCE_ONLINE_PAYLOAD);
        FsaByteWriter out = FsaFibPayload(fib.bytes, FSA_FIB_SIZE);
        out.u32(0, VM_ContainerConfig);
        out.u32(4, CT_ENABLE_RAID_ENHANCED);
        out.u32(8, address->containerNumber);
        out.u32(12, address->uniqueId);
        out.u32(16, command);
        out.u32(20, value);
        out.u32(24, offline.age);
        FSA_STATUS sent;
        try {
            sent = FsaInternalSendReceiveFib(context, fib.bytes, 0, FSA_FIB_SIZE);
        } catch (FSA_STATUS) {
            return FSA_STS_CT_BAD_STATUS;
        }
        if (sent != FSA_STS_SUCCESS)
            return sent;

        const FsaByteReader answer = FsaFibAnswer(fib.bytes, FSA_FIB_SIZE);
        if (answer.u32(0) != 0)
            return FSA_STS_CT_BAD_STATUS;
        if (answer.u32(4) != CT_ENABLE_RAID_ENHANCED)
            return FSA_STS_CT_BAD_RESPONSE;
        const FSA_STATUS result = forceOnlineResult(answer.u32(8));
        // A drive brought back changes what the cached configuration says.
        if (result == FSA_STS_SUCCESS)
            CT_InvalidateCache(context);
        return result;
    });
}
