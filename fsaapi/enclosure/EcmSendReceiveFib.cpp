#include "fsaapi/enclosure/EcmSendReceiveFib.h"

#include "fsaapi/ctrequests/exchange/CtSendReceiveFib.h"
#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/base/fib/FsaFib.h"
#include "fsaapi/handles/fib/FsaFibTransport.h"
#include "fsaapi/enclosure/EcmStatuses.h"
#include "fsaapi/enclosure/FsaEnclosureMgt.h"

#include <algorithm>
#include <cstring>

namespace {

// Payload offsets of a request and of its answer.
enum : uint32_t {
    ECM_VM_COMMAND = 0, // answer: the enclosure's status
    ECM_COMMAND_WORD = 4,
    ECM_PARAMETERS = 8, // five words
    ECM_DATA_LENGTH = 28,
    ECM_DATA = 32,
    ECM_PAGE_TOKEN = 20,
    ECM_PAGE_INDEX = 24,
};
// Answer parameter 1 of a paged announcement and of a normal end of paging;
// parameters 2 to 4 of the announcement carry the total, the final
// parameter 1 and the paging token.
constexpr uint32_t ECM_PAGED_ANSWER = 201;
constexpr uint32_t ECM_PAGING_DONE = 198;
constexpr uint32_t ECM_HEADER_AND_ANSWER = 64; // FIB header and the answer words before the data

// The page size of paged answers and the largest send that fits a normal
// FIB: what one 512-byte answer carries after its words.
uint32_t pageSizeOf(const FSAAPI_CONTEXT* context)
{
    const uint32_t fitting = FSA_FIB_SIZE - ECM_HEADER_AND_ANSWER;
    const uint32_t size = context->m_generalInfo.maxSmallRequestSize;
    return size == 0 || size > fitting ? 432 : size;
}

class EcmExchange {
public:
    EcmExchange(FSAAPI_CONTEXT* context, uint32_t commandWord, uint32_t* const (&parameters)[5], void* receiveBuffer,
                uint32_t receiveLength)
        : context_(context), commandWord_(commandWord), parameters_(parameters),
          receive_(static_cast<unsigned char*>(receiveBuffer)), receiveLength_(receiveBuffer != nullptr ? receiveLength : 0),
          pageSize_(pageSizeOf(context))
    {
    }

    FSA_STATUS run(const void* sendBuffer, uint32_t sendLength)
    {
        if (sendLength > FSA_EM_MAX_TRANSFER)
            return FSA_STS_CT_BAD_STATUS;
        if (sendLength != 0 && sendBuffer == nullptr)
            return FSA_STS_BAD_PARAMETER;
        const FSA_STATUS sent = sendRequest(sendBuffer, sendLength);
        if (sent != FSA_STS_SUCCESS)
            return sent;
        const FsaByteReader answer = FsaFibAnswer(fib_, fibBytes_);
        const FSA_STATUS enclosure = ECM_CheckError(answer.u32(ECM_VM_COMMAND), 0);
        const bool paged = answer.u32(ECM_PARAMETERS) == ECM_PAGED_ANSWER;
        if (enclosure != 0) {
            // A failed request keeps what its direct answer carried.
            if (!paged)
                takeDirectAnswer(answer);
            return enclosure;
        }
        if (answer.u32(ECM_COMMAND_WORD) != commandWord_)
            return FSA_STS_EM_FAILED;
        if (paged)
            return fetchPages(answer);
        if (receiveLength_ > FSA_EM_MAX_TRANSFER)
            return FSA_STS_EM_FAILED;
        takeDirectAnswer(answer);
        return FSA_STS_SUCCESS;
    }

private:
    FSA_STATUS sendRequest(const void* sendBuffer, uint32_t sendLength)
    {
        uint32_t payloadSize = FSA_FIB_PAYLOAD_SIZE;
        fibBytes_ = FSA_FIB_SIZE;
        if (sendLength > pageSize_) {
            // A long send travels in a large FIB whose Size counts the data
            // rounded up to 8 bytes, never past the large FIB's payload.
            payloadSize = std::min(FSA_FIB_PAYLOAD_SIZE - pageSize_ + ((sendLength + 7) & ~7u), FSA_LARGE_FIB_PAYLOAD_SIZE);
            fibBytes_ = FSA_LARGE_FIB_SIZE;
        }
        FsaFibPrepare(fib_, fibBytes_, ContainerCommand, static_cast<uint16_t>(payloadSize));
        FsaByteWriter out = FsaFibPayload(fib_, fibBytes_);
        out.u32(ECM_VM_COMMAND, VM_EnclosureMgt);
        out.u32(ECM_COMMAND_WORD, commandWord_);
        for (uint32_t i = 0; i < 5; ++i)
            out.u32(ECM_PARAMETERS + 4 * i, parameters_[i] != nullptr ? *parameters_[i] : 0);
        out.u32(ECM_DATA_LENGTH, sendLength != 0 ? sendLength : receiveLength_);
        out.copy(ECM_DATA, sendBuffer, sendLength);
        return FsaInternalSendReceiveFib(context_, fib_, 0, fibBytes_);
    }

    // Sends a paging request (continue or stop) over the previous answer
    // and checks its answer.
    FSA_STATUS sendPaging(uint32_t subcommand, uint32_t token, const uint32_t* index)
    {
        fibBytes_ = FSA_FIB_SIZE;
        FsaByteWriter header(fib_, FSA_FIB_SIZE);
        header.u32(FIB_XFER_STATE, FIB_XFER_STATE_REQUEST);
        header.u16(FIB_COMMAND, ContainerCommand);
        header.u8(FIB_STRUCT_TYPE, 1);
        header.u16(FIB_SIZE, FSA_FIB_PAYLOAD_SIZE);
        FsaByteWriter out = FsaFibPayload(fib_, FSA_FIB_SIZE);
        out.u32(ECM_VM_COMMAND, VM_ContainerConfig);
        out.u32(ECM_COMMAND_WORD, subcommand);
        out.u32(ECM_PAGE_TOKEN, token);
        if (index != nullptr)
            out.u32(ECM_PAGE_INDEX, *index);
        const FSA_STATUS sent = FsaInternalSendReceiveFib(context_, fib_, 0, FSA_FIB_SIZE);
        if (sent != FSA_STS_SUCCESS)
            return sent;
        const FsaByteReader answer = FsaFibAnswer(fib_, FSA_FIB_SIZE);
        const FSA_STATUS enclosure = ECM_CheckError(answer.u32(ECM_VM_COMMAND), 0);
        if (enclosure != 0)
            return enclosure;
        return answer.u32(ECM_COMMAND_WORD) == subcommand ? FSA_STATUS{FSA_STS_SUCCESS} : FSA_STATUS{FSA_STS_EM_FAILED};
    }

    // The pages of an answer announced as paged. Only the pages that reach
    // into the caller's buffer are fetched: an announced total beyond it
    // would only be dropped, and an absurd total would never end.
    FSA_STATUS fetchPages(const FsaByteReader& announcement)
    {
        const uint32_t total = announcement.u32(ECM_PARAMETERS + 4);
        const uint32_t finalParameter1 = announcement.u32(ECM_PARAMETERS + 8);
        const uint32_t token = announcement.u32(ECM_PARAMETERS + 12);
        const uint32_t wanted = std::min(total, receiveLength_);
        const uint32_t pages = (wanted + pageSize_ - 1) / pageSize_;
        for (uint32_t i = 0; i < pages; ++i) {
            const FSA_STATUS page = sendPaging(CT_CONTINUE_DATA, token, &i);
            if (page != FSA_STS_SUCCESS)
                return page;
            const uint32_t offset = i * pageSize_;
            const uint32_t length = std::min(wanted - offset, pageSize_);
            FsaFibAnswer(fib_, FSA_FIB_SIZE).copy(ECM_DATA, receive_ + offset, length);
        }
        const FSA_STATUS stop = sendPaging(CT_STOP_DATA, token, nullptr);
        if (stop != FSA_STS_SUCCESS)
            return stop;
        const FsaByteReader answer = FsaFibAnswer(fib_, FSA_FIB_SIZE);
        if (answer.u32(ECM_PARAMETERS) == ECM_PAGING_DONE) {
            if (parameters_[0] != nullptr)
                *parameters_[0] = finalParameter1;
            return FSA_STS_SUCCESS;
        }
        takeDirectAnswer(answer);
        return FSA_STS_SUCCESS;
    }

    void takeDirectAnswer(const FsaByteReader& answer)
    {
        for (uint32_t i = 0; i < 5; ++i)
            if (parameters_[i] != nullptr)
                *parameters_[i] = answer.u32(ECM_PARAMETERS + 4 * i);
        const uint32_t carried = fibBytes_ - ECM_HEADER_AND_ANSWER;
        answer.copy(ECM_DATA, receive_, std::min(receiveLength_, carried));
    }

    FSAAPI_CONTEXT* context_;
    uint32_t commandWord_;
    uint32_t* const (&parameters_)[5];
    unsigned char* receive_;
    uint32_t receiveLength_;
    uint32_t pageSize_;
    uint32_t fibBytes_ = FSA_FIB_SIZE;
    unsigned char fib_[FSA_LARGE_FIB_SIZE] = {};
};

} // namespace

FSA_STATUS ECM_SendReceiveFIB(FSA_HANDLE handle, uint32_t commandWord, uint32_t* parameter1, uint32_t* parameter2,
                              uint32_t* parameter3, uint32_t* parameter4, uint32_t* parameter5, const void* sendBuffer,
                              uint32_t sendLength, void* receiveBuffer, uint32_t receiveLength, int throwOnError)
{
    FsaCallNeeds needs;
    needs.pauseCheck = false;
    uint32_t* const parameters[5] = {parameter1, parameter2, parameter3, parameter4, parameter5};
    const FSA_STATUS status = FsaApiCall("ECM_SendReceiveFIB", handle, needs, [&](FSAAPI_CONTEXT* context) {
        EcmExchange exchange(context, commandWord, parameters, receiveBuffer, receiveLength);
        return exchange.run(sendBuffer, sendLength);
    });
    return FsaReturnOrThrow(status, throwOnError);
}
