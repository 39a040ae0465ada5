#include "fsaapi/fibrequests/FsaSasExpander.h"

#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/fibrequests/FsaDedicatedFib.h"
#include "fsaapi/fibrequests/FsaFibRequests.h"

#include <algorithm>

namespace {

constexpr uint32_t COUNT_RESPONSE_LENGTH = 4;

} // namespace

FSA_STATUS FsaSasExpanderStatus(uint32_t state)
{
    switch (state) {
    case 2:
        return FSA_STS_SAS_EXPANDER_STATUS_2;
    case 3:
        return FSA_STS_SAS_EXPANDER_STATUS_3;
    case 4:
        return FSA_STS_SAS_EXPANDER_STATUS_4;
    default:
        return FSA_STS_SAS_EXPANDER_FAILED;
    }
}

FSA_STATUS FsaGetExpanderCount(FSA_HANDLE handle, uint32_t* count)
{
    return FsaApiCall("FsaGetExpanderCount", handle, FsaCallNeeds{}, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (count == nullptr)
            return FSA_STS_BAD_PARAMETER;
        FsaDedicatedFib fib(SasExpanderRequest);
        FsaByteWriter out = fib.request();
        out.u32(SAS_EXPANDER_OPERATION, SAS_EXPANDER_COUNT);
        out.u32(SAS_EXPANDER_RESPONSE_LENGTH, COUNT_RESPONSE_LENGTH);
        fib.exchange(context);
        const FsaByteReader answer = fib.answer();
        const uint32_t state = answer.u32(SAS_EXPANDER_STATE);
        if (state != 0)
            return FsaSasExpanderStatus(state);
        *count = answer.u32(SAS_EXPANDER_DATA);
        return FSA_STS_SUCCESS;
    });
}

FSA_STATUS FsaGetSASAddress(FSA_HANDLE handle, uint32_t expander, const uint32_t* length, void* address)
{
    return FsaApiCall("FsaGetSASAddress", handle, FsaCallNeeds{}, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (length == nullptr || (*length != 0 && address == nullptr))
            return FSA_STS_BAD_PARAMETER;
        FsaDedicatedFib fib(SasExpanderRequest);
        FsaByteWriter out = fib.request();
        out.u32(SAS_EXPANDER_OPERATION, SAS_EXPANDER_ADDRESS);
        out.u32(SAS_EXPANDER_NUMBER, expander);
        out.u32(SAS_EXPANDER_RESPONSE_LENGTH, *length);
        fib.exchange(context);
        const FsaByteReader answer = fib.answer();
        const uint32_t state = answer.u32(SAS_EXPANDER_STATE);
        if (state != 0)
            return FsaSasExpanderStatus(state);
        answer.copy(SAS_EXPANDER_DATA, address, std::min(*length, FSA_SAS_EXPANDER_CHUNK));
        return FSA_STS_SUCCESS;
    });
}
