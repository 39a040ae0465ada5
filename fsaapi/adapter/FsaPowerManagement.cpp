#include "fsaapi/adapter/FsaPowerManagement.h"

#include "fsaapi/adapter/FsaGeneralInformation.h"
#include "fsaapi/adapter/FsaSetDynamicProperties.h"
#include "fsaapi/handles/FsaApiFrame.h"

namespace {

// fsaPowerManagementFlags: the adapter takes the newer stay-awake form.
constexpr unsigned PM_FLAG_NEWER_STAY_AWAKE = 5;

FSA_STATUS sendStayAwake(FSAAPI_CONTEXT* context, uint32_t property, uint32_t start, uint32_t end, uint16_t pmWord)
{
    QORIO_DYN_ADAP_PROPS_INTERFACE_TYPE record(property);
    FsaByteWriter out = record.writer();
    out.u16(DYN_PM_WORD, pmWord);
    out.u32(DYN_PM_STAY_AWAKE_START, start);
    out.u32(DYN_PM_STAY_AWAKE_END, end);
    return SendSetDynamicAdapterPropertiesFib(context, &record);
}

} // namespace

FSA_STATUS FsaSetPMUTCToLocalTimeDiff(FSA_HANDLE handle, int32_t minutes)
{
    return FsaApiCall("FsaSetPMUTCToLocalTimeDiff", handle, FsaCallNeeds{FsaCallKind::Write},
                  [&](FSAAPI_CONTEXT* context) { return SendSetDynPropPMUTCToLocalTimeDiff(context, minutes); });
}

FSA_STATUS FsaSetPMSpinupLimits(FSA_HANDLE handle, uint32_t first, uint32_t second)
{
    return FsaApiCall("FsaSetPMSpinupLimits", handle, FsaCallNeeds{FsaCallKind::Write}, [&](FSAAPI_CONTEXT* context) {
        QORIO_DYN_ADAP_PROPS_INTERFACE_TYPE record(DYN_PROP_PM_SPINUP_LIMITS);
        FsaByteWriter out = record.writer();
        out.u32(DYN_PM_SPINUP_FIRST, first);
        out.u32(DYN_PM_SPINUP_SECOND, second);
        return SendSetDynamicAdapterPropertiesFib(context, &record);
    });
}

FSA_STATUS FsaSetPMStayAwakePeriod(FSA_HANDLE handle, uint32_t start, uint32_t end, int32_t enable, uint32_t count)
{
    return FsaApiCall("FsaSetPMStayAwakePeriod", handle, FsaCallNeeds{FsaCallKind::Write},
                      [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        // The form the adapter takes is known only from fresh information;
        // without it nothing is set, and the caller is told so.
        const FSA_STATUS refreshed = FsaGetGeneralInformation2Ex(handle, 0, nullptr, 0);
        if (refreshed != FSA_STS_SUCCESS)
            return refreshed;
        if (FsaBit(context->m_generalInfo.fsaPowerManagementFlags, PM_FLAG_NEWER_STAY_AWAKE)) {
            uint16_t pmWord = static_cast<uint16_t>((count & DYN_PM_STAY_AWAKE_COUNT_MASK) << DYN_PM_STAY_AWAKE_COUNT_SHIFT);
            if (start != end && enable != 0)
                pmWord |= DYN_PM_STAY_AWAKE_ENABLED;
            return sendStayAwake(context, DYN_PROP_PM_STAY_AWAKE, start, end, pmWord);
        }
        if (enable != -1)
            return FSA_STS_INVALID_REQUEST;
        return sendStayAwake(context, DYN_PROP_PM_STAY_AWAKE_OLD, start, end, 0);
    });
}
