#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/handles/fib/FsaFibTransport.h"
#include "fsaapi/os/adapter/FaosSendReceiveFib.h"

#include <algorithm>

namespace {

// Chunk payload offsets.
enum : uint32_t {
    CHUNK_REQUEST_CODE = 0,
    CHUNK_KIND = 4,
    CHUNK_INDEX = 6,
    CHUNK_TOTAL_LENGTH = 8,
    CHUNK_TRANSFER_ID = 12,
    CHUNK_CRC = 16,
    CHUNK_DATA = 20,
};
// Answer offsets and statuses.
constexpr uint32_t ANSWER_STATUS = 0;
constexpr uint32_t ANSWER_TRANSFER_ID = 4;
constexpr uint32_t CHUNK_REFUSED = 5;
constexpr uint32_t CHUNK_COMPLETE = 6;

} // namespace

FSA_STATUS FsaInternalSendReceiveFibWithLargeTransfer(FSAAPI_CONTEXT* context, uint32_t requestCode, const void* data,
                                                      uint32_t length, void* answer, uint32_t* answerLength)
{
    FsaApiEntryExit trace("FsaInternalSendReceiveFibWithLargeTransfer");
    if (context == nullptr || !FsaBit(context->m_generalInfo.fsaSupportedOptions2, FSA_OPT2_LARGE_TRANSFER))
        return FSA_STS_NOT_SUPPORTED;
    // Nothing to carry (or nothing to carry it from) is refused before any chunk.
    if (length == 0 || data == nullptr)
        return FSA_STS_BAD_PARAMETER;
    if (answerLength != nullptr && *answerLength != 0 && answer == nullptr)
        return FSA_STS_BAD_PARAMETER;

    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    const uint32_t chunkLength = std::min(length, FSA_LARGE_TRANSFER_CHUNK);
    const uint32_t chunks = (length + chunkLength - 1) / chunkLength;
    _LARGE_FIB fib;
    uint32_t transferId = 0;
    for (uint32_t i = 0; i < chunks; ++i) {
        const uint32_t offset = i * chunkLength;
        const uint32_t thisLength = std::min(chunkLength, length - offset);
        FsaFibPrepare(fib.bytes, FSA_LARGE_FIB_SIZE, GenFIBExecuteWithLargeTransfer, FSA_LARGE_FIB_PAYLOAD_SIZE);
        FsaByteWriter payload = FsaFibPayload(fib.bytes, FSA_LARGE_FIB_SIZE);
        payload.u32(CHUNK_REQUEST_CODE, requestCode);
        payload.u16(CHUNK_KIND, i == 0 ? 1 : 2);
        payload.u16(CHUNK_INDEX, static_cast<uint16_t>(i));
        payload.u32(CHUNK_TOTAL_LENGTH, length);
        payload.u32(CHUNK_TRANSFER_ID, i == 0 ? 0 : transferId);
        payload.copy(CHUNK_DATA, bytes + offset, thisLength);
        payload.u32(CHUNK_CRC, FsaInternalComputeCrc32(bytes + offset, bytes + offset + thisLength - 1, 0));
        const FSA_STATUS sent = faos_SendReceiveFIB(context, fib.bytes, FSA_LARGE_FIB_SIZE);
        if (sent != FSA_STS_SUCCESS)
            return sent;
        const FsaByteReader reply = FsaFibAnswer(fib.bytes, FSA_LARGE_FIB_SIZE);
        const uint32_t status = reply.u32(ANSWER_STATUS);
        if (status == CHUNK_REFUSED || (status == CHUNK_COMPLETE && i + 1 < chunks))
            return FSA_STS_BAD_PARAMETER;
        if (i == 0)
            transferId = reply.u32(ANSWER_TRANSFER_ID);
    }
    // The answer fills the last chunk's data area, whatever that chunk
    // carried: a read's answer (its header and the data read) is longer
    // than the request that asked for it.
    if (answerLength != nullptr && *answerLength != 0) {
        *answerLength = std::min(*answerLength, FSA_LARGE_TRANSFER_CHUNK);
        FsaFibAnswer(fib.bytes, FSA_LARGE_FIB_SIZE).copy(CHUNK_DATA, answer, *answerLength);
    }
    return FSA_STS_SUCCESS;
}
