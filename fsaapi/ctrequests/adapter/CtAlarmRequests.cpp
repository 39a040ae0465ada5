#include "fsaapi/ctrequests/adapter/CtAlarmRequests.h"

#include "fsaapi/ctrequests/exchange/CtSendReceiveFib.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/base/FsaStatus.h"

#include <cstring>

namespace {

constexpr FSA_STATUS FSA_STS_ALARM_REFUSED = 605;

void raiseAlarmStatus(uint32_t status, bool setting)
{
    switch (status) {
    case 1:
        return;
    case 2:
        FsaThrow(FSA_STS_BAD_PARAMETER);
    case 3:
        if (setting)
            FsaThrow(FSA_STS_ALARM_REFUSED);
        break;
    case 4:
        FsaThrow(FSA_STS_NO_ALARM);
    default:
        break;
    }
    FsaThrow(FSA_STS_FAILURE);
}

} // namespace

void CT_AlarmCmdOut(FSAAPI_CONTEXT* context, uint32_t subcommand, _ALARM_INFO* info)
{
    FsaApiEntryExit trace("CT_AlarmCmdOut");
    _ALARM_INFO local;
    _ALARM_INFO& out = info != nullptr ? *info : local;
    std::memset(&out, 0, sizeof out);
    uint32_t status = 1;
    CT_SendReceiveFIB(context, subcommand, &status, nullptr, nullptr, nullptr, 0, &out, sizeof out, 1, VM_ContainerConfig);
    raiseAlarmStatus(status, false);
}

void CT_AlarmCmdIn(FSAAPI_CONTEXT* context, uint32_t subcommand, const _ALARM_INFO* info)
{
    FsaApiEntryExit trace("CT_AlarmCmdIn");
    if (info == nullptr)
        FsaThrow(FSA_STS_BAD_PARAMETER);
    uint32_t status = 1;
    CT_SendReceiveFIB(context, subcommand, &status, nullptr, nullptr, info, sizeof *info, nullptr, 0, 1, VM_ContainerConfig);
    raiseAlarmStatus(status, true);
}
