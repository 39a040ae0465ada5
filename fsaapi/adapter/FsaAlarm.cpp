#include "fsaapi/adapter/FsaAlarm.h"

#include "fsaapi/context/FsaGeneralInfo.h"
#include "fsaapi/ctrequests/adapter/CtAlarmRequests.h"
#include "fsaapi/handles/FsaApiFrame.h"

namespace {

// The adapter's alarm record as it was read.
uint32_t alarmFlags(FSAAPI_CONTEXT* context)
{
    _ALARM_INFO info{};
    CT_AlarmCmdOut(context, CT_ALARM_GET_STATE, &info);
    return info.state;
}

// The sounding time of `record`'s mode, or 7 raised for a mode that has none.
uint32_t soundingTime(const FSA_ALARM_STATE& record)
{
    if (record.mode == 2)
        return 2;
    if (record.mode > 2)
        return static_cast<uint32_t>(record.count);
    if (record.mode == -1)
        return 0xFFFFFFFFu;
    FsaThrow(FSA_STS_BAD_PARAMETER);
}

FSA_STATUS runAlarm(FSAAPI_CONTEXT* context, uint32_t operation, FSA_ALARM_STATE& record)
{
    if (!FsaBit(context->m_generalInfo.fsaSupportedOptions, FSA_OPT_ALARM))
        return FSA_STS_NO_ALARM;
    switch (operation) {
    case FSA_ALARM_OP_GET_ENABLED:
        record.state = (alarmFlags(context) & FSA_ALARM_ENABLED) != 0 ? 1 : 0;
        return FSA_STS_SUCCESS;
    case FSA_ALARM_OP_SET_ENABLED: {
        if (record.state != 0 && record.state != 1)
            return FSA_STS_BAD_PARAMETER;
        _ALARM_INFO info{};
        info.state = record.state == 1 ? static_cast<uint32_t>(FSA_ALARM_ENABLED) : 0u;
        CT_AlarmCmdIn(context, CT_ALARM_SET_STATE, &info);
        return FSA_STS_SUCCESS;
    }
    case FSA_ALARM_OP_SOUND: {
        if (record.state != 0 && record.state != 1)
            return FSA_STS_BAD_PARAMETER;
        _ALARM_INFO info{};
        if (record.state == 1) {
            info.state = FSA_ALARM_SOUND_ON;
            info.value = soundingTime(record);
        }
        CT_AlarmCmdIn(context, CT_ALARM_ON_OFF, &info);
        return FSA_STS_SUCCESS;
    }
    case FSA_ALARM_OP_GET_SOUNDING: {
        const uint32_t flags = alarmFlags(context);
        if ((flags & FSA_ALARM_ENABLED) == 0)
            record.state = 2;
        else
            record.state = (flags & FSA_ALARM_SOUNDING) != 0 ? 1 : 0;
        return FSA_STS_SUCCESS;
    }
    default:
        return FSA_STS_BAD_PARAMETER;
    }
}

} // namespace

FSA_STATUS FsaAlarm(FSA_HANDLE handle, uint32_t operation, FSA_ALARM_STATE* record)
{
    const bool changes = operation == FSA_ALARM_OP_SET_ENABLED || operation == FSA_ALARM_OP_SOUND;
    return FsaApiCall("FsaAlarm", handle, FsaCallNeeds{changes ? FsaCallKind::Write : FsaCallKind::Read}, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (record == nullptr)
            return FSA_STS_BAD_PARAMETER;
        return runAlarm(context, operation, *record);
    });
}
