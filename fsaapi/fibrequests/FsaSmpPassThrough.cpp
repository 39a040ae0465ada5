#include "fsaapi/context/FsaGeneralInfo.h"
#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/fibrequests/FsaDedicatedFib.h"
#include "fsaapi/fibrequests/FsaFibRequests.h"
#include "fsaapi/fibrequests/FsaSasExpander.h"

#include <algorithm>
#include <memory>

namespace {

// fsaSupportedOptions3: SMP frames longer than one FIB's data area.
constexpr unsigned OPT3_GENERIC_SMP = 23;

// Sends the request bytes in chunks for as long as the adapter asks for
// more; 672 when it stops asking before the last byte.
FSA_STATUS sendRequest(FSAAPI_CONTEXT* context, FsaDedicatedFib& fib, uint32_t expander, const unsigned char* request,
                       uint32_t length, uint32_t responseSize)
{
    uint32_t sent = 0;
    uint32_t state = 0;
    do {
        const uint32_t chunk = std::min(length - sent, FSA_SAS_EXPANDER_CHUNK);
        fib.reset();
        FsaByteWriter out = fib.request();
        out.u32(SAS_EXPANDER_OPERATION, SAS_EXPANDER_SMP);
        out.u32(SAS_EXPANDER_NUMBER, expander);
        out.u32(SAS_EXPANDER_STATE, sent == 0 ? 0 : SAS_EXPANDER_MORE_REQUEST);
        out.u32(SAS_EXPANDER_TOTAL_LENGTH, length);
        out.u32(SAS_EXPANDER_RESPONSE_LENGTH, responseSize);
        out.copy(SAS_EXPANDER_DATA, request + sent, chunk);
        fib.exchange(context);
        sent += chunk;
        state = fib.answer().u32(SAS_EXPANDER_STATE);
    } while (state == SAS_EXPANDER_MORE_REQUEST && sent < length);
    if (sent < length)
        return FSA_STS_SMP_REQUEST_INCOMPLETE;
    return FSA_STS_SUCCESS;
}

// Gathers the response the last request answer announces into `response`
// (`size` bytes).
FSA_STATUS receiveResponse(FSAAPI_CONTEXT* context, FsaDedicatedFib& fib, unsigned char* response, uint32_t size,
                           uint32_t* receivedOut)
{
    FsaByteReader answer = fib.answer();
    const uint32_t length = answer.u32(SAS_EXPANDER_RESPONSE_LENGTH);
    if (length > size)
        return FSA_STS_BUFFER_TOO_SMALL;
    uint32_t received = std::min(length, FSA_SAS_EXPANDER_CHUNK);
    answer.copy(SAS_EXPANDER_DATA, response, received);
    // Every continuation brings a full chunk or the rest, so the loop ends.
    while (answer.u32(SAS_EXPANDER_STATE) == SAS_EXPANDER_MORE_RESPONSE && received < length) {
        const uint32_t operation = answer.u32(SAS_EXPANDER_OPERATION);
        const uint32_t expander = answer.u32(SAS_EXPANDER_NUMBER);
        const uint32_t total = answer.u32(SAS_EXPANDER_TOTAL_LENGTH);
        const uint32_t responseLength = answer.u32(SAS_EXPANDER_RESPONSE_LENGTH);
        fib.reset();
        FsaByteWriter out = fib.request();
        out.u32(SAS_EXPANDER_OPERATION, operation);
        out.u32(SAS_EXPANDER_NUMBER, expander);
        out.u32(SAS_EXPANDER_STATE, SAS_EXPANDER_MORE_RESPONSE);
        out.u32(SAS_EXPANDER_TOTAL_LENGTH, total);
        out.u32(SAS_EXPANDER_RESPONSE_LENGTH, responseLength);
        fib.exchange(context);
        answer = fib.answer();
        const uint32_t state = answer.u32(SAS_EXPANDER_STATE);
        if (state != 0 && state != SAS_EXPANDER_MORE_RESPONSE)
            break;
        const uint32_t chunk = std::min(length - received, FSA_SAS_EXPANDER_CHUNK);
        answer.copy(SAS_EXPANDER_DATA, response + received, chunk);
        received += chunk;
    }
    if (received < length)
        return FSA_STS_SMP_RESPONSE_INCOMPLETE;
    *receivedOut = received;
    return FSA_STS_SUCCESS;
}

// SMP functions from 80h change the expander (configure routes, phys,
// zones): they need an open that may write.
constexpr uint8_t SMP_FIRST_CHANGING_FUNCTION = 0x80;
constexpr uint32_t SMP_FUNCTION_BYTE = 1;

} // namespace

FSA_STATUS FsaSendSMPCommand(FSA_HANDLE handle, uint32_t expander, uint32_t requestLength, const void* request,
                             void* response, uint32_t* responseSize)
{
    return FsaApiCall("FsaSendSMPCommand", handle, FsaCallNeeds{}, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        // An empty request carries nothing to send.
        if (responseSize == nullptr || requestLength <= SMP_FUNCTION_BYTE || request == nullptr ||
            (*responseSize != 0 && response == nullptr))
            return FSA_STS_BAD_PARAMETER;
        if (static_cast<const unsigned char*>(request)[SMP_FUNCTION_BYTE] >= SMP_FIRST_CHANGING_FUNCTION) {
            const FSA_STATUS access = FsaCheckAccess(context->m_access, FsaCallKind::Write);
            if (access != FSA_STS_SUCCESS)
                return access;
        }
        const bool generic = FsaBit(context->m_generalInfo.fsaSupportedOptions3, OPT3_GENERIC_SMP);
        if (requestLength > FSA_SAS_EXPANDER_CHUNK && !generic)
            return FSA_STS_SMP_REQUEST_TOO_LONG;
        if (*responseSize > FSA_SAS_EXPANDER_CHUNK && !generic)
            return FSA_STS_SMP_RESPONSE_TOO_LONG;

        auto fib = std::make_unique<FsaDedicatedFib>(SasExpanderRequest);
        const FSA_STATUS sent = sendRequest(context, *fib, expander, static_cast<const unsigned char*>(request),
                                            requestLength, *responseSize);
        if (sent != FSA_STS_SUCCESS)
            return sent;
        const uint32_t state = fib->answer().u32(SAS_EXPANDER_STATE);
        if (state != 0 && state != SAS_EXPANDER_MORE_RESPONSE)
            return FsaSasExpanderStatus(state);
        uint32_t received = 0;
        const FSA_STATUS status =
            receiveResponse(context, *fib, static_cast<unsigned char*>(response), *responseSize, &received);
        if (status == FSA_STS_SUCCESS)
            *responseSize = received;
        return status;
    });
}
