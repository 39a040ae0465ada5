#include "fsaapi/ctrequests/exchange/CtSendReceiveFib.h"

#include "fsaapi/ctrequests/exchange/CtFibSizes.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/handles/fib/FsaFibTransport.h"

#include <algorithm>

namespace {

// Request and answer offsets in the payload.
enum : uint32_t {
    CT_VM_COMMAND = 0,
    CT_SUBCOMMAND = 4,
    CT_PARAM0 = 8,
    CT_PAGE_HANDLE = 20,
    CT_PAGE_INDEX = 24,
    CT_ANSWER_SIZE = 28,
    CT_DATA = 32,
};
enum : uint32_t {
    ANSWER_VM_STATUS = 0,
    ANSWER_ECHO = 4,
    ANSWER_CT_STATUS = 8,
    ANSWER_RESULT1 = 12,
    ANSWER_RESULT2 = 16,
    ANSWER_RESULT3 = 20,
    ANSWER_PAGE_SIZE = 24,
};
constexpr uint32_t VM_STATUS_10013 = 10013;
constexpr uint32_t ANSWER_SIZE_FLAG = 0x80000000u;

void store(uint32_t* out, uint32_t value)
{
    if (out != nullptr)
        *out = value;
}

// One container-command exchange over a 2048-byte buffer of which `size`
// bytes go to the driver.
class CtExchange {
public:
    CtExchange(FSAAPI_CONTEXT* context, uint32_t answerSize, unsigned char* answerBuffer)
        : context_(context), sizes_(CtGetFibSizes(context->m_generalInfo)), callerSize_(answerBuffer != nullptr ? answerSize : 0),
          callerBuffer_(answerBuffer), exchanged_(sizes_.fibSize)
    {
        FsaFibPrepare(fib_.bytes, FSA_LARGE_FIB_SIZE, ContainerCommand, 0);
    }

    FsaByteWriter payload() { return FsaFibPayload(fib_.bytes, FSA_LARGE_FIB_SIZE); }
    FsaByteReader answer() const { return FsaFibAnswer(fib_.bytes, exchanged_); }
    uint32_t capacity() const { return exchanged_ - 64; }
    const CtFibSizes& sizes() const { return sizes_; }

    // Sends the request with `payloadSize` in `exchangeSize` bytes.
    FSA_STATUS send(uint16_t payloadSize, uint32_t exchangeSize)
    {
        FsaByteWriter(fib_.bytes, FSA_LARGE_FIB_SIZE).u16(FIB_SIZE, payloadSize);
        FsaByteWriter(fib_.bytes, FSA_LARGE_FIB_SIZE).u32(FIB_XFER_STATE, FIB_XFER_STATE_REQUEST);
        exchanged_ = exchangeSize;
        return FsaInternalSendReceiveFib(context_, fib_.bytes, 0, exchangeSize);
    }

    // The VM status and echo check of an answer: 1, 689, 37 or 38.
    FSA_STATUS check(uint32_t subcommand, bool first) const
    {
        const uint32_t vmStatus = answer().u32(ANSWER_VM_STATUS);
        if (first && vmStatus == VM_STATUS_10013)
            return FSA_STS_VM_STATUS_10013;
        if (vmStatus != 0)
            return FSA_STS_CT_BAD_STATUS;
        if (answer().u32(ANSWER_ECHO) != subcommand)
            return FSA_STS_CT_BAD_RESPONSE;
        return FSA_STS_SUCCESS;
    }

    // Copies `length` answer bytes to the caller's buffer at `offset`,
    // dropping what lies beyond the caller's size or the answer's capacity.
    void deliver(uint32_t offset, uint32_t length)
    {
        if (offset >= callerSize_)
            return;
        const uint32_t n = std::min({length, callerSize_ - offset, capacity()});
        answer().copy(CT_DATA, callerBuffer_ + offset, n);
        delivered_ = std::max(delivered_, offset + n);
    }

    // The bytes of the caller's buffer the answer filled so far.
    uint32_t delivered() const { return delivered_; }

    // Loads a given answer into the buffer in place of a first exchange.
    void load(const CT_GIVEN_ANSWER& given)
    {
        const uint32_t size = std::min<uint32_t>(given.size, FSA_LARGE_FIB_SIZE);
        if (given.fib == nullptr || size < 64)
            FsaThrow(FSA_STS_BAD_PARAMETER);
        FsaByteReader(given.fib, size).copy(0, fib_.bytes, size);
        exchanged_ = size;
    }

    // A page or stop request over the previous answer; a transport failure
    // is raised whatever the caller asked.
    void sendFollowUp(uint32_t subcommand, uint32_t handle)
    {
        FsaByteWriter out = payload();
        out.u32(CT_VM_COMMAND, VM_ContainerConfig);
        out.u32(CT_SUBCOMMAND, subcommand);
        out.u32(CT_PAGE_HANDLE, handle);
        FsaThrowIfFailed(send(static_cast<uint16_t>(sizes_.fibPayloadSize), sizes_.fibSize));
        FsaThrowIfFailed(check(subcommand, false));
    }

private:
    static void FsaThrowIfFailed(FSA_STATUS status)
    {
        if (status != FSA_STS_SUCCESS)
            FsaThrow(status);
    }

    FSAAPI_CONTEXT* context_;
    CtFibSizes sizes_;
    uint32_t callerSize_;
    unsigned char* callerBuffer_;
    uint32_t exchanged_;
    uint32_t delivered_ = 0;
    _LARGE_FIB fib_;
};

// The body of CT_SendReceiveFIB, returning its result.
FSA_STATUS exchangeContainerCommand(FSAAPI_CONTEXT* context, uint32_t subcommand, uint32_t* param0, uint32_t* param1,
                                    uint32_t* param2, const void* requestData, uint32_t requestLength,
                                    void* answerBuffer, uint32_t answerSize, uint32_t vmCommand,
                                    const CT_GIVEN_ANSWER* givenAnswer, uint32_t* result3, uint32_t* delivered)
{
    store(delivered, 0);
    if (requestLength > CT_MAX_REQUEST_DATA || (requestLength != 0 && requestData == nullptr))
        return FSA_STS_CT_BAD_STATUS;
    CtExchange exchange(context, answerSize, static_cast<unsigned char*>(answerBuffer));
    const bool answerSizeFlag = FsaBit(context->m_generalInfo.fsaSupportedOptions2, FSA_OPT2_ANSWER_SIZE_FLAG);
    const uint32_t answerSizeWord = answerSize | (answerSizeFlag ? ANSWER_SIZE_FLAG : 0);

    if (givenAnswer == nullptr) {
        FsaByteWriter out = exchange.payload();
        out.u32(CT_VM_COMMAND, vmCommand);
        out.u32(CT_SUBCOMMAND, subcommand);
        out.u32(CT_PARAM0, param0 != nullptr ? *param0 : 0);
        out.u32(CT_PARAM0 + 4, param1 != nullptr ? *param1 : 0);
        out.u32(CT_PARAM0 + 8, param2 != nullptr ? *param2 : 0);
        out.u32(CT_PAGE_HANDLE, CT_NOT_PAGED);
        out.u32(CT_ANSWER_SIZE, answerSizeWord);
        if (requestLength != 0)
            out.copy(CT_DATA, requestData, requestLength);
        uint16_t payloadSize = static_cast<uint16_t>(exchange.sizes().fibPayloadSize);
        uint32_t exchangeSize = exchange.sizes().fibSize;
        if (requestLength > exchange.sizes().maxContainerRequestSize) {
            payloadSize = static_cast<uint16_t>(((requestLength + 7) & ~7u) + 48);
            exchangeSize = FSA_LARGE_FIB_SIZE;
        }
        const FSA_STATUS sent = exchange.send(payloadSize, exchangeSize);
        if (sent != FSA_STS_SUCCESS)
            return sent;
        const FSA_STATUS checked = exchange.check(subcommand, true);
        if (checked != FSA_STS_SUCCESS)
            return checked;
    } else {
        exchange.load(*givenAnswer);
    }

    FsaByteReader answer = exchange.answer();
    uint32_t ctStatus = answer.u32(ANSWER_CT_STATUS);
    const bool paged = answer.u32(ANSWER_RESULT3) != CT_NOT_PAGED &&
                       (ctStatus == CT_STATUS_PAGED_FIRST_PAGE || ctStatus == CT_STATUS_PAGED_NO_DATA);
    if (!paged && answer.u32(ANSWER_RESULT3) != CT_NOT_PAGED && ctStatus == CT_STATUS_PAGED_DONE) {
        if (answer.u32(ANSWER_RESULT2) == CT_STATUS_NO_DATA) {
            store(param0, CT_STATUS_NO_DATA);
            return FSA_STS_SUCCESS;
        }
        ctStatus = CT_STATUS_OK;
    }

    if (paged) {
        const uint32_t handle = answer.u32(ANSWER_RESULT3);
        const uint32_t total = answer.u32(ANSWER_RESULT1);
        const uint32_t finalStatus = answer.u32(ANSWER_RESULT2);
        bool needsStop = true;
        if (finalStatus != CT_STATUS_NO_DATA) {
            const bool firstPageHere = ctStatus == CT_STATUS_PAGED_FIRST_PAGE;
            uint32_t pageSize = exchange.sizes().maxContainerRequestSize;
            if (firstPageHere) {
                pageSize = std::min(answer.u32(ANSWER_PAGE_SIZE), exchange.capacity());
                pageSize = std::max(pageSize, 1u);
            }
            const uint64_t pages = (static_cast<uint64_t>(total) + pageSize - 1) / pageSize;
            if (pages > CT_MAX_ANSWER_PAGES) {
                if (!firstPageHere)
                    exchange.sendFollowUp(CT_STOP_DATA, handle);
                return FSA_STS_CT_BAD_RESPONSE;
            }
            uint32_t page = 0;
            if (firstPageHere) {
                exchange.deliver(0, std::min(pageSize, total));
                page = 1;
                needsStop = false;
            }
            for (; page < pages; ++page) {
                FsaByteWriter out = exchange.payload();
                out.u32(CT_PAGE_INDEX, page);
                if (firstPageHere)
                    out.u32(CT_ANSWER_SIZE, answerSize | ANSWER_SIZE_FLAG);
                exchange.sendFollowUp(CT_CONTINUE_DATA, handle);
                const uint32_t offset = page * pageSize;
                exchange.deliver(offset, page + 1 == pages ? total - offset : pageSize);
            }
        }
        store(delivered, exchange.delivered());
        if (!needsStop) {
            store(param0, finalStatus);
            return FSA_STS_SUCCESS;
        }
        exchange.sendFollowUp(CT_STOP_DATA, handle);
        answer = exchange.answer();
        if (answer.u32(ANSWER_CT_STATUS) == CT_STATUS_PAGED_DONE) {
            store(param0, finalStatus);
            return FSA_STS_SUCCESS;
        }
        ctStatus = answer.u32(ANSWER_CT_STATUS);
    }

    store(param0, ctStatus);
    store(param1, answer.u32(ANSWER_RESULT1));
    store(param2, answer.u32(ANSWER_RESULT2));
    store(result3, answer.u32(ANSWER_RESULT3));
    exchange.deliver(0, exchange.capacity());
    store(delivered, exchange.delivered());
    return FSA_STS_SUCCESS;
}

} // namespace

FSA_STATUS CT_SendReceiveFIB(FSAAPI_CONTEXT* context, uint32_t subcommand, uint32_t* param0, uint32_t* param1,
                             uint32_t* param2, const void* requestData, uint32_t requestLength, void* answerBuffer,
                             uint32_t answerSize, int throwOnError, uint32_t vmCommand,
                             const CT_GIVEN_ANSWER* givenAnswer, uint32_t* result3, uint32_t* delivered)
{
    FsaApiEntryExit trace("CT_SendReceiveFIB");
    return FsaReturnOrThrow(exchangeContainerCommand(context, subcommand, param0, param1, param2, requestData,
                                                     requestLength, answerBuffer, answerSize, vmCommand, givenAnswer,
                                                     result3, delivered),
                            throwOnError);
}

FSA_STATUS CT_SendReceiveHistBufferFIB(FSAAPI_CONTEXT* context, uint32_t subcommand, void* answerBuffer,
                                       uint32_t answerSize, uint32_t* p0, uint32_t* p1, uint32_t* p2, uint32_t* p3,
                                       uint32_t* p4, uint32_t* p5, uint32_t vmCommand)
{
    FsaApiEntryExit trace("CT_SendReceiveHistBufferFIB");
    uint32_t* words[6] = {p0, p1, p2, p3, p4, p5};
    _FIB fib;
    FsaFibPrepare(fib.bytes, FSA_FIB_SIZE, ContainerCommand, FSA_FIB_PAYLOAD_SIZE);
    FsaByteWriter out = FsaFibPayload(fib.bytes, FSA_FIB_SIZE);
    out.u32(CT_VM_COMMAND, vmCommand);
    out.u32(CT_SUBCOMMAND, subcommand);
    for (int i = 0; i < 6; ++i)
        out.u32(CT_PARAM0 + 4 * i, words[i] != nullptr ? *words[i] : 0);
    const FSA_STATUS sent = FsaInternalSendReceiveFib(context, fib.bytes, 0, FSA_FIB_SIZE);
    if (sent != FSA_STS_SUCCESS)
        return sent;
    const FsaByteReader answer = FsaFibAnswer(fib.bytes, FSA_FIB_SIZE);
    if (answer.u32(ANSWER_VM_STATUS) != 0)
        return FSA_STS_CT_BAD_STATUS;
    if (answer.u32(ANSWER_ECHO) != subcommand)
        return FSA_STS_CT_BAD_RESPONSE;
    for (int i = 0; i < 6; ++i)
        store(words[i], answer.u32(CT_PARAM0 + 4 * i));
    if (answerBuffer != nullptr && answerSize != 0)
        answer.copy(CT_DATA, answerBuffer, std::min(answerSize, FSA_FIB_SIZE - 64));
    return FSA_STS_SUCCESS;
}

FSA_STATUS CT_GetSmartHistoryLogDescriptor(FSAAPI_CONTEXT* context, uint32_t* status, uint32_t* position,
                                           uint32_t totalBytes, void* destination, uint32_t subcommand)
{
    FsaApiEntryExit trace("CT_GetSmartHistoryLogDescriptor");
    constexpr uint32_t PieceLimit = 432;
    if (totalBytes == 0)
        return FSA_STS_SUCCESS;
    if (status == nullptr || position == nullptr || destination == nullptr)
        return FSA_STS_BAD_PARAMETER;
    FsaByteWriter out(destination, totalBytes);
    const uint32_t entryStatus = *status;
    uint32_t continuation = 0;
    uint32_t gathered = 0;
    while (gathered < totalBytes) {
        uint32_t piece = std::min(totalBytes - gathered, PieceLimit);
        unsigned char buffer[PieceLimit];
        *status = entryStatus;
        const FSA_STATUS sent = CT_SendReceiveHistBufferFIB(context, subcommand, buffer, piece, status, position,
                                                            &piece, &continuation, nullptr, nullptr, VM_ContainerConfig);
        if (sent != FSA_STS_SUCCESS)
            return sent;
        if (*status != CT_STATUS_OK)
            return FSA_STS_FAILURE;
        const uint32_t delivered = std::min({piece, totalBytes - gathered, PieceLimit});
        // A piece that delivers nothing would never end the read.
        if (delivered == 0)
            return FSA_STS_FAILURE;
        out.copy(gathered, buffer, delivered);
        gathered += delivered;
    }
    return FSA_STS_SUCCESS;
}

FSA_STATUS SendErrorTunableFib(FSAAPI_CONTEXT* context, _FSA_ERROR_TUNABLE_SET_VELDRAN_PARA_LIST* block,
                               uint32_t vmCommand)
{
    FsaApiEntryExit trace("SendErrorTunableFib");
    if (block == nullptr)
        return FSA_STS_BAD_PARAMETER;
    constexpr uint16_t BlockSize = sizeof(_FSA_ERROR_TUNABLE_SET_VELDRAN_PARA_LIST);
    _LARGE_FIB fib;
    FsaFibPrepare(fib.bytes, FSA_LARGE_FIB_SIZE, ContainerCommand, BlockSize);
    FsaByteWriter out = FsaFibPayload(fib.bytes, FSA_LARGE_FIB_SIZE);
    out.u32(0, vmCommand);
    out.u8(28, block->profileSelector);
    out.u32(32, block->wordA);
    out.u32(36, block->wordB);
    out.copy(40, block->parameterList, sizeof block->parameterList);
    if (FsaInternalSendReceiveFib(context, fib.bytes, 0, FSA_FIB_SIZE) != FSA_STS_SUCCESS &&
        FsaInternalSendReceiveFib(context, fib.bytes, 0, FSA_FIB_SIZE) != FSA_STS_SUCCESS)
        return FSA_STS_ERROR_TUNABLE_FAILED;
    const FsaByteReader answer = FsaFibAnswer(fib.bytes, FSA_FIB_SIZE);
    answer.copy(0, block, BlockSize);
    switch (answer.u32(4)) {
    case 0:
        return FSA_STS_SUCCESS;
    case 22:
    case 10014:
        return FSA_STS_ERROR_TUNABLE_INVALID;
    case 10015:
        return FSA_STS_ERROR_TUNABLE_10015;
    case 10016:
        return FSA_STS_ERROR_TUNABLE_10016;
    default:
        return FSA_STS_ERROR_TUNABLE_FAILED;
    }
}
