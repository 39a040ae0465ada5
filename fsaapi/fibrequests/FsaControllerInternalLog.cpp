#include "fsaapi/ctrequests/exchange/CtSendReceiveFib.h"
#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/fibrequests/FsaDedicatedFib.h"
#include "fsaapi/fibrequests/FsaFibRequests.h"

#include <algorithm>

namespace {

constexpr uint16_t INFO_REQUEST_SIZE = 4;

// Offsets of the log-data answer.
enum : uint32_t {
    DATA_INLINE_LENGTH = 2,
    DATA_LARGE_FLAG = 6,
    DATA_LARGE_CHECK = 7,
    DATA_TRANSFER_HANDLE = 9,
    DATA_LARGE_LENGTH = 13,
    DATA_INLINE = 41,
};

// Offsets of the container-command answer the paged fetch continues.
enum : uint32_t {
    PAGED_VM_STATUS = 0,
    PAGED_ECHO = 4,
    PAGED_CT_STATUS = 8,
    PAGED_TOTAL = 12,
    PAGED_FINAL_STATUS = 16,
    PAGED_HANDLE = 20,
};

// Fetches `length` bytes of the log held by the adapter under `transferHandle`
// as the pages of a container-command answer; pages that end before the
// length are a broken answer.
FSA_STATUS fetchLargeLog(FSAAPI_CONTEXT* context, uint32_t transferHandle, uint32_t length, void* buffer)
{
    _FIB paged;
    FsaFibPrepare(paged.bytes, FSA_FIB_SIZE, ContainerCommand, FSA_FIB_PAYLOAD_SIZE);
    FsaByteWriter answer = FsaFibPayload(paged.bytes, FSA_FIB_SIZE);
    answer.u32(PAGED_VM_STATUS, 0);
    answer.u32(PAGED_ECHO, CT_CONTINUE_DATA);
    answer.u32(PAGED_CT_STATUS, CT_STATUS_PAGED_NO_DATA);
    answer.u32(PAGED_TOTAL, length);
    answer.u32(PAGED_FINAL_STATUS, 0);
    answer.u32(PAGED_HANDLE, transferHandle);
    const CT_GIVEN_ANSWER given{paged.bytes, FSA_FIB_SIZE};
    uint32_t status = 0;
    uint32_t delivered = 0;
    const FSA_STATUS result = CT_SendReceiveFIB(context, CT_CONTINUE_DATA, &status, nullptr, nullptr, nullptr, 0,
                                                buffer, length, 0, VM_ContainerConfig, &given, nullptr, &delivered);
    if (result == FSA_STS_SUCCESS && delivered < length)
        return FSA_STS_INTERNAL_LOG_BAD_ANSWER;
    return result;
}

} // namespace

FSA_STATUS FsaGetControllerInternalLogInfo(FSA_HANDLE handle, uint32_t logType, FSA_CONTROLLER_LOG_INFO* record)
{
    return FsaApiCall("FsaGetControllerInternalLogInfo", handle, FsaCallNeeds{},
                      [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (record == nullptr)
            return FSA_STS_BAD_PARAMETER;
        FsaDedicatedFib fib(InternalLogInfoRequest, INFO_REQUEST_SIZE);
        fib.request().u32(0, logType);
        fib.exchange(context);
        const FsaByteReader answer = fib.answer();
        record->first = answer.u64(0);
        record->second = answer.u64(8);
        record->third = answer.u32(16);
        record->fourth = answer.u16(20);
        record->fifth = answer.u8(22);
        return FSA_STS_SUCCESS;
    });
}

FSA_STATUS FsaGetControllerInternalLogData(FSA_HANDLE handle, uint32_t logType, void* buffer, uint32_t bufferSize,
                                           uint32_t* delivered)
{
    if (delivered != nullptr)
        *delivered = 0;
    return FsaApiCall("FsaGetControllerInternalLogData", handle, FsaCallNeeds{},
                      [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        FsaDedicatedFib fib(InternalLogDataRequest);
        fib.request().u32(0, logType);
        fib.exchange(context);
        const FsaByteReader answer = fib.answer();

        if (answer.u8(DATA_LARGE_FLAG) != 0) {
            const uint32_t length = answer.u32(DATA_LARGE_LENGTH);
            const uint32_t transferHandle = answer.u32(DATA_TRANSFER_HANDLE);
            // A handle that names no paged answer would deliver nothing.
            if (length == 0 || answer.u16(DATA_LARGE_CHECK) != 0 || transferHandle == CT_NOT_PAGED)
                return FSA_STS_INTERNAL_LOG_BAD_ANSWER;
            if (buffer == nullptr || bufferSize < length)
                return FSA_STS_BUFFER_TOO_SMALL;
            const FSA_STATUS fetched = fetchLargeLog(context, transferHandle, length, buffer);
            if (fetched == FSA_STS_SUCCESS && delivered != nullptr)
                *delivered = length;
            return fetched;
        }

        const uint32_t length = answer.u32(DATA_INLINE_LENGTH);
        if (length == 0)
            return FSA_STS_FAILURE;
        if (buffer == nullptr || bufferSize < length)
            return FSA_STS_BUFFER_TOO_SMALL;
        // An inline length beyond the answer names bytes that never came.
        const uint32_t held = answer.size() > DATA_INLINE ? static_cast<uint32_t>(answer.size()) - DATA_INLINE : 0;
        if (length > held)
            return FSA_STS_INTERNAL_LOG_BAD_ANSWER;
        answer.copy(DATA_INLINE, buffer, length);
        if (delivered != nullptr)
            *delivered = length;
        return FSA_STS_SUCCESS;
    });
}
