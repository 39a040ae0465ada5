#include "fsaapi/adapter/FsaSetDynamicProperties.h"

#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/base/fib/FsaFib.h"
#include "fsaapi/handles/fib/FsaFibTransport.h"
#include "fsaapi/os/services/FaosServices.h"

#include <cstring>
#include <cstdlib>

namespace {

struct DetailStatus {
    uint32_t detail;
    FSA_STATUS status;
};
constexpr DetailStatus DetailStatuses[] = {{219, 92},  {285, 688}, {430, 644}, {433, 676},
                                           {434, 677}, {437, 686}, {440, 702}, {441, 737}};

constexpr int32_t MinBias = -720;
constexpr int32_t MaxBias = 780;

bool biasInRange(int64_t minutes) { return minutes >= MinBias && minutes <= MaxBias; }

} // namespace

QORIO_DYN_ADAP_PROPS_INTERFACE_TYPE::QORIO_DYN_ADAP_PROPS_INTERFACE_TYPE(uint32_t number, bool marked)
{
    std::memset(bytes, 0, sizeof bytes);
    FsaByteWriter out = writer();
    out.u32(DYN_PROPERTY, number);
    if (marked && number < 256)
        out.u8(DYN_MASK + number / 8, static_cast<uint8_t>(1u << (number % 8)));
}

FSA_STATUS SendSetDynamicAdapterPropertiesFib(FSAAPI_CONTEXT* context, QORIO_DYN_ADAP_PROPS_INTERFACE_TYPE* record)
{
    FsaApiEntryExit trace("SendSetDynamicAdapterPropertiesFib");
    if (context == nullptr || record == nullptr)
        return FSA_STS_BAD_PARAMETER;
    if (!FsaBit(context->m_generalInfo.fsaSupportedOptions2, FSA_OPT2_DYN_PROPS))
        return FSA_STS_NOT_SUPPORTED;
    _FIB fib;
    FsaFibPrepare(fib.bytes, FSA_FIB_SIZE, ContainerCommand, FSA_DYN_PROPS_RECORD_SIZE);
    FsaByteWriter payload = FsaFibPayload(fib.bytes, FSA_FIB_SIZE);
    payload.copy(0, record->bytes, sizeof record->bytes);
    payload.u32(DYN_COMMAND, VM_SetDynAdapProps);
    FSA_STATUS sent = FsaInternalSendReceiveFib(context, fib.bytes, 0, FSA_FIB_SIZE);
    if (sent != FSA_STS_SUCCESS)
        sent = FsaInternalSendReceiveFib(context, fib.bytes, 0, FSA_FIB_SIZE);
    if (sent != FSA_STS_SUCCESS)
        return sent;
    const FsaByteReader answer = FsaFibAnswer(fib.bytes, FSA_FIB_SIZE);
    if (answer.u32(DYN_COMMAND) != 0)
        return FSA_STS_DYN_PROPS_FAILED;
    const uint32_t detail = answer.u32(DYN_DETAIL);
    for (const DetailStatus& row : DetailStatuses)
        if (row.detail == detail)
            return row.status;
    return FSA_STS_SUCCESS;
}

FSA_STATUS SendSetDynPropAdapterTime(FSAAPI_CONTEXT* context, uint32_t seconds)
{
    FsaApiEntryExit trace("SendSetDynPropAdapterTime");
    QORIO_DYN_ADAP_PROPS_INTERFACE_TYPE record(DYN_PROP_ADAPTER_TIME);
    record.writer().u32(DYN_ADAPTER_TIME, seconds);
    return SendSetDynamicAdapterPropertiesFib(context, &record);
}

FSA_STATUS SendSetDynPropPMUTCToLocalTimeDiff(FSAAPI_CONTEXT* context, int32_t minutes)
{
    FsaApiEntryExit trace("SendSetDynPropPMUTCToLocalTimeDiff");
    QORIO_DYN_ADAP_PROPS_INTERFACE_TYPE record(DYN_PROP_UTC_TO_LOCAL);
    record.writer().u32(DYN_UTC_TO_LOCAL, static_cast<uint32_t>(minutes));
    return SendSetDynamicAdapterPropertiesFib(context, &record);
}

FSA_STATUS SendSetDynPropPMTimeQualifier(FSAAPI_CONTEXT* context, uint32_t first, uint32_t second)
{
    FsaApiEntryExit trace("SendSetDynPropPMTimeQualifier");
    QORIO_DYN_ADAP_PROPS_INTERFACE_TYPE record(DYN_PROP_TIME_QUALIFIER);
    record.writer().u16(DYN_PM_WORD, static_cast<uint16_t>(((first & 1u) << 3) | ((second & 1u) << 4)));
    return SendSetDynamicAdapterPropertiesFib(context, &record);
}

FSA_STATUS FsaSyncTimeStructs(FSAAPI_CONTEXT* context)
{
    FsaApiEntryExit trace("FsaSyncTimeStructs");
    if (context == nullptr)
        return FSA_STS_BAD_PARAMETER;
    return FsaApiBoundary([&]() -> FSA_STATUS {
        int64_t local = -1;
        int32_t bias = 1000;
        if (faos_GetEpochTimeAndBias(0, &local, &bias) != 0 || !biasInRange(bias) || local == -1)
            return FSA_STS_SUCCESS;
        const int64_t host = local - static_cast<int64_t>(bias) * 60;
        const FSA_GENERAL_INFO2& info = context->m_generalInfo;
        const int64_t adapter = info.adapterTimeSeconds;
        const int64_t d = std::llabs(host - adapter);
        const bool bit3 = FsaBit(info.fsaPowerManagementFlags, 3);
        const bool bit4 = FsaBit(info.fsaPowerManagementFlags, 4);
        if (bit3 && bit4) {
            if (adapter == 0 || d <= 900)
                return FSA_STS_SUCCESS;
            SendSetDynPropPMTimeQualifier(context, 0, 1);
            return SendSetDynPropAdapterTime(context, static_cast<uint32_t>(host));
        }
        if (bit3) {
            if (adapter == 0 || d <= 300)
                return FSA_STS_SUCCESS;
            const int64_t stored = static_cast<int32_t>(info.utcToLocalMinutes);
            const int64_t corrected = host < adapter ? stored - d / 60 : stored + d / 60;
            if (!biasInRange(corrected))
                return FSA_STS_SUCCESS;
            return SendSetDynPropPMUTCToLocalTimeDiff(context, static_cast<int32_t>(corrected));
        }
        if (bit4 && adapter != 0 && d > 900)
            return SendSetDynPropAdapterTime(context, static_cast<uint32_t>(host));
        return FSA_STS_SUCCESS;
    });
}
