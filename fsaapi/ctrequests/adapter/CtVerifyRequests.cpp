#include "fsaapi/ctrequests/adapter/CtVerifyRequests.h"

#include "fsaapi/ctrequests/exchange/CtRequestStatus.h"
#include "fsaapi/ctrequests/exchange/CtSendReceiveFib.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/context/FsaContext.h"

namespace {

constexpr uint32_t CT_STATUS_VERIFY_DELAY = 152;
constexpr FSA_STATUS FSA_STS_VERIFY_READ_FAILED = 520;
constexpr FSA_STATUS FSA_STS_VERIFY_START_FAILED = 504;

bool countsDays(FSAAPI_CONTEXT* context)
{
    return FsaBit(context->m_generalInfo.fsaSupportedOptions2, FSA_OPT2_VERIFY_DAYS);
}

bool isPriority(uint32_t value) { return value >= 1 && value <= 3; }

// The days a priority stands for on adapters that count the period in days.
uint32_t priorityDays(uint32_t priority) { return 40 - 10 * priority; }

// The adapter's verify setting; false when the adapter does not take the
// request (bad VM status), raising 520 for any other failure.
bool readSetting(FSAAPI_CONTEXT* context, uint32_t* setting)
{
    const CtReply reply = CtSend(context, CtRequest{CT_GET_VERIFY_DELAY}, 0);
    if (reply.exchange == FSA_STS_CT_BAD_STATUS)
        return false;
    if (reply.exchange != FSA_STS_SUCCESS || reply.ctStatus != CT_STATUS_VERIFY_DELAY)
        FsaThrow(FSA_STS_VERIFY_READ_FAILED);
    *setting = reply.result1;
    return true;
}

void writeSetting(FSAAPI_CONTEXT* context, uint32_t value)
{
    CtRequest request{CT_SET_VERIFY_DELAY, value};
    const CtReply reply = CtSend(context, request, 0);
    if (reply.exchange == FSA_STS_CT_BAD_STATUS)
        return; // the adapter does not take the setting
    if (reply.exchange != FSA_STS_SUCCESS || reply.ctStatus != 0)
        FsaThrow(FSA_STS_FAILURE);
}

} // namespace

void CT_StartContainerVerify(FSAAPI_CONTEXT* context, uint32_t fix)
{
    FsaApiEntryExit trace("CT_StartContainerVerify");
    CtRequest request{CT_VERIFY_CONTAINER, fix != 0 ? 1u : 0u};
    CtSendExpecting(context, request, CT_STATUS_OK, {{194, FSA_STS_CONTAINER_NOT_FOUND}}, FSA_STS_VERIFY_START_FAILED);
}

void CT_VerifyGetPriority(FSAAPI_CONTEXT* context, FSA_BG_VERIFY_PRIORITY_TYPE* priorityOut)
{
    FsaApiEntryExit trace("CT_VerifyGetPriority");
    FSA_BG_VERIFY_PRIORITY_TYPE local;
    FSA_BG_VERIFY_PRIORITY_TYPE& out = priorityOut != nullptr ? *priorityOut : local;
    out = FSA_BG_VERIFY_PRIORITY_NONE;
    uint32_t setting = 0;
    if (readSetting(context, &setting) && isPriority(setting))
        out = static_cast<FSA_BG_VERIFY_PRIORITY_TYPE>(setting);
}

void CT_VerifyGetPriorityDays(FSAAPI_CONTEXT* context, uint32_t* daysOut)
{
    FsaApiEntryExit trace("CT_VerifyGetPriorityDays");
    uint32_t local;
    uint32_t& out = daysOut != nullptr ? *daysOut : local;
    out = 0;
    uint32_t setting = 0;
    if (!readSetting(context, &setting))
        return;
    if (countsDays(context))
        out = isPriority(setting) ? priorityDays(setting) : setting;
    else if (isPriority(setting))
        out = setting;
}

void CT_VerifySetPriority(FSAAPI_CONTEXT* context, uint32_t priority)
{
    FsaApiEntryExit trace("CT_VerifySetPriority");
    if (!isPriority(priority))
        FsaThrow(FSA_STS_FAILURE);
    writeSetting(context, priority);
}

void CT_VerifySetPriorityDays(FSAAPI_CONTEXT* context, uint32_t value)
{
    FsaApiEntryExit trace("CT_VerifySetPriorityDays");
    uint32_t sent = value;
    if (isPriority(value))
        sent = countsDays(context) ? priorityDays(value) : value;
    else if (!countsDays(context) || value < 10 || value > 365)
        FsaThrow(FSA_STS_FAILURE);
    writeSetting(context, sent);
}

bool CT_VerifyTaskOn(FSAAPI_CONTEXT* context)
{
    FsaApiEntryExit trace("CT_VerifyTaskOn");
    const CtReply reply = CtSend(context, CtRequest{CT_GET_CONTAINER_OPTION}, 0);
    if (reply.exchange != FSA_STS_SUCCESS || reply.ctStatus != CT_STATUS_OK)
        FsaThrow(FSA_STS_VERIFY_READ_FAILED);
    return (reply.result1 & 1u) != 0;
}
