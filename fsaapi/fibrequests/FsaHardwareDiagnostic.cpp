#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/fibrequests/FsaDedicatedFib.h"
#include "fsaapi/fibrequests/FsaFibRequests.h"

namespace {

constexpr uint16_t REQUEST_SIZE = 32;
constexpr uint32_t STATE_FAILED = 255;
constexpr uint32_t STATE_SUBTASK = 1;

} // namespace

FSA_STATUS FsaRunHardwareDiagnosticTest(FSA_HANDLE handle, uint32_t hardwareType, uint32_t subTask, uint32_t* result,
                                        uint32_t* parameter, uint16_t* firstResult, uint16_t* secondResult)
{
    return FsaApiCall("FsaRunHardwareDiagnosticTest", handle, FsaCallNeeds{},
                      [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (result == nullptr || parameter == nullptr || firstResult == nullptr || secondResult == nullptr)
            return FSA_STS_BAD_PARAMETER;
        FsaDedicatedFib fib(HardwareDiagnosticRequest, REQUEST_SIZE);
        FsaByteWriter out = fib.request();
        out.u32(0, hardwareType);
        out.u32(4, subTask);
        out.u32(12, *parameter);
        fib.exchange(context);

        const FsaByteReader answer = fib.answer();
        const uint32_t state = answer.u32(0);
        if (state == STATE_FAILED)
            return FSA_STS_DIAGNOSTIC_FAILED;
        if (state == STATE_SUBTASK && answer.u32(4) == STATE_FAILED)
            return FSA_STS_DIAGNOSTIC_SUBTASK_FAILED;
        *result = answer.u32(8);
        *parameter = answer.u32(12);
        *firstResult = answer.u16(16);
        *secondResult = answer.u16(18);
        return FSA_STS_SUCCESS;
    });
}
