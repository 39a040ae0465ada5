#include "fsaapi/adapter/FsaSpmParameters.h"

#include "fsaapi/adapter/FsaSetDynamicProperties.h"
#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/handles/fib/FsaFibTransport.h"

#include <cstring>

namespace {

constexpr uint32_t SPM_NOT_SUPPORTED_ANSWER = 10004;
constexpr FSA_STATUS FSA_STS_SPM_BAD_VERSION = 654;
constexpr FSA_STATUS FSA_STS_SPM_NOT_SUPPORTED = 656;
// Flags bit 0: in a read answer the mode is user-tunable; a set request
// always carries it.
constexpr uint16_t SPM_FLAG_TUNABLE = 1;
constexpr uint8_t SPM_RECORD_VERSION = 1;
// The caller's block holds this many parameter values (from PERF_VALUES
// to its end); the record has room for eight.
constexpr uint32_t BLOCK_VALUE_BYTES = PERF_MODE_PARAMS_SIZE - PERF_VALUES;

// 1 when a record can be exchanged with the adapter, else the refusal.
FSA_STATUS spmUsable(const FSAAPI_CONTEXT* context, const AAC_SPM* record)
{
    if (context == nullptr || record == nullptr)
        return FSA_STS_BAD_PARAMETER;
    if (!FsaBit(context->m_generalInfo.fsaSupportedOptions2, FSA_OPT2_SPM_PARAMETERS))
        return FSA_STS_NOT_SUPPORTED;
    return FSA_STS_SUCCESS;
}

// Sends `fib`; a failed send is repeated once and its status returned.
FSA_STATUS sendWithOneResend(FSAAPI_CONTEXT* context, _FIB& fib)
{
    const FSA_STATUS sent = FsaInternalSendReceiveFib(context, fib.bytes, 0, FSA_FIB_SIZE);
    if (sent == FSA_STS_SUCCESS)
        return sent;
    return FsaInternalSendReceiveFib(context, fib.bytes, 0, FSA_FIB_SIZE);
}

} // namespace

FSA_STATUS SendGetSPMParametersFib(FSAAPI_CONTEXT* context, AAC_SPM* record)
{
    FsaApiEntryExit trace("SendGetSPMParametersFib");
    const FSA_STATUS usable = spmUsable(context, record);
    if (usable != FSA_STS_SUCCESS)
        return usable;
    _FIB fib;
    FsaFibPrepare(fib.bytes, FSA_FIB_SIZE, ContainerCommand, AAC_SPM_SIZE);
    FsaByteWriter out = FsaFibPayload(fib.bytes, FSA_FIB_SIZE);
    out.u32(SPM_STATUS, VM_GetSPMParameters);
    out.u8(SPM_VERSION, 1);
    out.u8(SPM_MODE, record->bytes[SPM_MODE]);
    const FSA_STATUS sent = sendWithOneResend(context, fib);
    if (sent != FSA_STS_SUCCESS)
        return sent;
    const FsaByteReader answer = FsaFibAnswer(fib.bytes, FSA_FIB_SIZE);
    const uint32_t status = answer.u32(SPM_STATUS);
    if (status != 0)
        return status == SPM_NOT_SUPPORTED_ANSWER ? FSA_STS_SPM_NOT_SUPPORTED : FSA_STS_DYN_PROPS_FAILED;
    if (answer.u8(SPM_VERSION) != 1)
        return FSA_STS_SPM_BAD_VERSION;
    answer.copy(0, record->bytes, AAC_SPM_SIZE);
    return FSA_STS_SUCCESS;
}

FSA_STATUS FsaGetSPMParameters(FSA_HANDLE handle, PERF_MODE_PARAMS* block)
{
    return FsaApiCall("FsaGetSPMParameters", handle, FsaCallNeeds{}, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (block == nullptr)
            return FSA_STS_BAD_PARAMETER;
        AAC_SPM record;
        std::memset(record.bytes, 0, sizeof record.bytes);
        record.bytes[SPM_MODE] = block->bytes[PERF_MODE];
        const FSA_STATUS read = SendGetSPMParametersFib(context, &record);
        if (read != FSA_STS_SUCCESS)
            return read;
        const FsaByteReader in(record.bytes, sizeof record.bytes);
        FsaByteWriter out(block->bytes, sizeof block->bytes);
        out.u16(PERF_FLAGS, in.u16(SPM_FLAGS));
        out.u32(PERF_STATUS, in.u32(SPM_STATUS));
        out.u64(PERF_MASK, in.u64(SPM_MASK));
        out.copy(PERF_VALUES, record.bytes + SPM_VALUES, PERF_MODE_PARAMS_SIZE - PERF_VALUES);
        return FSA_STS_SUCCESS;
    });
}

FSA_STATUS FsaGetSPMParametersDefault(FSA_HANDLE handle, PERF_MODE_PARAMS* block)
{
    (void)handle;
    FsaApiEntryExit trace("FsaGetSPMParametersDefault");
    if (block == nullptr)
        return FSA_STS_BAD_PARAMETER;
    FsaByteWriter out(block->bytes, sizeof block->bytes);
    out.clear(0, PERF_MODE_PARAMS_SIZE);
    out.u8(PERF_MODE, 255);
    out.u64(PERF_MASK, 0x00001FFF000000FFull);
    out.u32(16, 0xFFFFFFFFu);
    out.u32(20, 0xBA);
    out.u8(26, 0);
    out.u8(27, 10);
    return FSA_STS_SUCCESS;
}

FSA_STATUS SendSetSPMParametersFib(FSAAPI_CONTEXT* context, const AAC_SPM* record)
{
    FsaApiEntryExit trace("SendSetSPMParametersFib");
    const FSA_STATUS usable = spmUsable(context, record);
    if (usable != FSA_STS_SUCCESS)
        return usable;
    _FIB fib;
    FsaFibPrepare(fib.bytes, FSA_FIB_SIZE, ContainerCommand, FSA_DYN_PROPS_RECORD_SIZE);
    FsaByteWriter payload = FsaFibPayload(fib.bytes, FSA_FIB_SIZE);
    payload.clear(0, FSA_DYN_PROPS_RECORD_SIZE);
    payload.copy(0, record->bytes, AAC_SPM_SIZE);
    payload.u32(SPM_STATUS, VM_SetSPMParameters);
    const FSA_STATUS sent = sendWithOneResend(context, fib);
    if (sent != FSA_STS_SUCCESS)
        return sent;
    return FsaFibAnswer(fib.bytes, FSA_FIB_SIZE).u32(SPM_STATUS) == 0 ? FSA_STS_SUCCESS : FSA_STS_DYN_PROPS_FAILED;
}

FSA_STATUS FsaSetSPMParameters(FSA_HANDLE handle, const PERF_MODE_PARAMS* block)
{
    return FsaApiCall("FsaSetSPMParameters", handle, FsaCallNeeds{FsaCallKind::Write}, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (block == nullptr)
            return FSA_STS_BAD_PARAMETER;
        const FsaByteReader in(block->bytes, sizeof block->bytes);
        const uint8_t mode = in.u8(PERF_MODE);

        AAC_SPM current;
        std::memset(current.bytes, 0, sizeof current.bytes);
        current.bytes[SPM_MODE] = mode;
        const FSA_STATUS read = SendGetSPMParametersFib(context, &current);
        if (read != FSA_STS_SUCCESS)
            return read;
        if ((FsaByteReader(current.bytes, sizeof current.bytes).u16(SPM_FLAGS) & SPM_FLAG_TUNABLE) == 0)
            return FSA_STS_SPM_NOT_TUNABLE;

        const uint64_t mask = in.u64(PERF_MASK);
        if ((mask & ~SPM_SETTABLE_MASK) != 0)
            return FSA_STS_SPM_BAD_MASK;
        if (mask == 0)
            return FSA_STS_SPM_EMPTY_MASK;

        AAC_SPM record;
        FsaByteWriter out(record.bytes, sizeof record.bytes);
        out.clear(0, AAC_SPM_SIZE);
        out.u8(SPM_VERSION, SPM_RECORD_VERSION);
        out.u8(SPM_MODE, mode);
        out.u16(SPM_FLAGS, SPM_FLAG_TUNABLE);
        out.u64(SPM_MASK, mask);
        // Only the values the block holds are copied; the rest stay 0.
        for (uint32_t offset = 0; offset < BLOCK_VALUE_BYTES; offset += 8)
            out.u64(SPM_VALUES + offset, in.u64(PERF_VALUES + offset));
        return SendSetSPMParametersFib(context, &record);
    });
}
