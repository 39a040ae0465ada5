#include "fsaapi/aif/AifSend.h"

#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/handles/fib/FsaFibTransport.h"

#include <cstring>

namespace {

constexpr uint32_t BROADCAST_DETAILS_CARRIED = 52;

} // namespace

FSA_STATUS AIF_SendFIB(FSAAPI_CONTEXT* context, const void* payload, uint32_t length, _FIB* answer,
                       int throwOnFailure)
{
    FsaApiEntryExit trace("AIF_SendFIB");
    if (length > FSA_FIB_PAYLOAD_SIZE || (payload == nullptr && length != 0))
        return FsaReturnOrThrow(FSA_STS_BAD_PARAMETER, throwOnFailure);
    _FIB fib;
    FsaFibPrepare(fib.bytes, FSA_FIB_SIZE, AifRequest, static_cast<uint16_t>(length));
    FsaFibPayload(fib.bytes, FSA_FIB_SIZE).copy(0, payload, length);
    const FSA_STATUS status = FsaInternalSendReceiveFib(context, fib.bytes, 0, FSA_FIB_SIZE);
    if (status != FSA_STS_SUCCESS)
        return FsaReturnOrThrow(status, throwOnFailure);
    if (answer != nullptr)
        std::memcpy(answer->bytes, fib.bytes, FSA_FIB_SIZE);
    return FSA_STS_SUCCESS;
}

void AIF_SendEventToAllClients(FSAAPI_CONTEXT* context, uint32_t eventCode, const void* details)
{
    FsaApiEntryExit trace("AIF_SendEventToAllClients");
    unsigned char payload[AIF_BROADCAST_LENGTH] = {};
    FsaByteWriter out(payload, sizeof payload);
    out.u32(0, AIF_REQ_BROADCAST_EVENT);
    out.u32(8, eventCode);
    if (details != nullptr)
        out.copy(16, details, BROADCAST_DETAILS_CARRIED);
    AIF_SendFIB(context, payload, sizeof payload, nullptr, 1);
}
