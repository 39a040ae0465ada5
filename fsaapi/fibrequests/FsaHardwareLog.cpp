#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/fibrequests/FsaDedicatedFib.h"
#include "fsaapi/fibrequests/FsaFibRequests.h"

#include <algorithm>

namespace {

constexpr uint16_t REQUEST_SIZE = 20;
constexpr uint32_t ANSWER_DATA = 28;

} // namespace

FSA_STATUS FsaGetHardwareLog(FSA_HANDLE handle, FSA_HARDWARE_LOG* record)
{
    return FsaApiCall("FsaGetHardwareLog", handle, FsaCallNeeds{}, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (record == nullptr)
            return FSA_STS_BAD_PARAMETER;
        FsaDedicatedFib fib(HardwareLogRequest, REQUEST_SIZE);
        FsaByteWriter out = fib.request();
        out.u32(4, record->logType);
        out.u16(8, record->logSelector);
        fib.exchange(context);

        const FsaByteReader answer = fib.answer();
        if (answer.u32(4) != record->logType)
            return FSA_STS_HARDWARE_LOG_WRONG_TYPE;
        if (answer.u16(0) != 1)
            return FSA_STS_HARDWARE_LOG_INVALID;
        // The data goes no further than the record's area and the answer's.
        const uint32_t length = std::min<uint32_t>(
            {answer.u16(18), FSA_HARDWARE_LOG_DATA_SIZE, static_cast<uint32_t>(answer.size()) - ANSWER_DATA});
        record->validity = 1;
        record->answerWord = answer.u32(12);
        record->answerHalf = answer.u16(16);
        record->dataLength = static_cast<uint16_t>(length);
        answer.copy(ANSWER_DATA, record->data, length);
        return FSA_STS_SUCCESS;
    });
}
