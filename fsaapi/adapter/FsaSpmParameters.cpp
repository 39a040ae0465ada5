#include "fsaapi/adapter/FsaSpmParameters.h"

#include "fsaapi/core/FsaApiFrame.h"
#include "fsaapi/core/FsaFibTransport.h"

#include <cstring>

namespace {

constexpr uint32_t SPM_NOT_SUPPORTED_ANSWER = 10004;
constexpr FSA_STATUS FSA_STS_SPM_BAD_VERSION = 654;
constexpr FSA_STATUS FSA_STS_SPM_NOT_SUPPORTED = 656;

} // namespace

FSA_STATUS SendGetSPMParametersFib(FSAAPI_CONTEXT* context, AAC_SPM* record)
{
    FsaApiEntryExit trace("SendGetSPMParametersFib");
    if (context == nullptr || record == nullptr)
        return FSA_STS_BAD_PARAMETER;
    if (!FsaBit(context->m_generalInfo.fsaSupportedOptions2, FSA_OPT2_SPM_PARAMETERS))
        return FSA_STS_NOT_SUPPORTED;
    _FIB fib;
    FsaFibPrepare(fib.bytes, FSA_FIB_SIZE, ContainerCommand, AAC_SPM_SIZE);
    FsaByteWriter out = FsaFibPayload(fib.bytes, FSA_FIB_SIZE);
    out.u32(SPM_STATUS, VM_GetSPMParameters);
    out.u8(SPM_VERSION, 1);
    out.u8(SPM_MODE, record->bytes[SPM_MODE]);
    FSA_STATUS sent = FsaInternalSendReceiveFib(context, fib.bytes, 0, FSA_FIB_SIZE);
    if (sent != FSA_STS_SUCCESS)
        sent = FsaInternalSendReceiveFib(context, fib.bytes, 0, FSA_FIB_SIZE);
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
