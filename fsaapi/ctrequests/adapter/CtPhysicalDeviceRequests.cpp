#include "fsaapi/ctrequests/adapter/CtPhysicalDeviceRequests.h"

#include "fsaapi/ctrequests/exchange/CtDriveList.h"
#include "fsaapi/ctrequests/exchange/CtRequestStatus.h"
#include "fsaapi/ctrequests/exchange/CtSendReceiveFib.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"

static_assert(CT_DRIVE_LIST_MAX_HANDLES == CT_DRIVE_LIST_CAPACITY, "one drive-list capacity");

namespace {

constexpr uint8_t PHYDEV_LIST_VERSION = 1;
constexpr FSA_STATUS FSA_STS_DELETE_SEGMENTS_FAILED = 14;

} // namespace

FSA_STATUS CT_QorIoPhyDevOp(FSAAPI_CONTEXT* context, QORIO_PHYDEV_OPERATION_LIST operation, uint32_t* handles,
                            uint32_t* count, uint32_t all)
{
    FsaApiEntryExit trace("CT_QorIoPhyDevOp");
    if (count == nullptr || (*count != 0 && handles == nullptr))
        return FSA_STS_BAD_PARAMETER;
    CtDriveList request;
    if (all != 0)
        request.writer().u32(DRIVE_LIST_COUNT, CT_DRIVE_LIST_ALL);
    else if (!CtFillDriveList(request, handles, *count))
        return FSA_STS_BAD_PARAMETER;
    request.writer().u8(DRIVE_LIST_VERSION, PHYDEV_LIST_VERSION);
    request.writer().u8(DRIVE_LIST_OPERATION, operation);

    // The answer is the same list, naming the devices that were handled.
    CtDriveList answer;
    CtRequest exchange{CT_PHYDEV_OPERATION};
    exchange.data = request.bytes.data();
    exchange.dataLength = CT_DRIVE_LIST_SIZE;
    exchange.answer = answer.bytes.data();
    exchange.answerSize = CT_DRIVE_LIST_SIZE;
    const CtReply reply = CtSend(context, exchange, 0);
    if (reply.exchange != FSA_STS_SUCCESS)
        return reply.exchange;
    if (reply.ctStatus != CT_STATUS_OK)
        return CtMapStatus(reply.ctStatus, {{CT_STATUS_NO_DATA, FSA_STS_FAILURE}}, FSA_STS_CT_BAD_STATUS);

    const FsaByteReader in = answer.reader();
    const uint32_t handled = in.u32(DRIVE_LIST_COUNT);
    if (handled > CT_DRIVE_LIST_CAPACITY)
        return FSA_STS_CT_BAD_RESPONSE;
    if (handled > *count)
        return FSA_STS_BUFFER_TOO_SMALL;
    for (uint32_t i = 0; i < handled; ++i)
        handles[i] = in.u32(DRIVE_LIST_HANDLES + 4 * i);
    *count = handled;
    return FSA_STS_SUCCESS;
}

void CT_DeletePartitions(FSAAPI_CONTEXT* context, uint32_t count, const QORIO_SEGMENT64_S* segments)
{
    FsaApiEntryExit trace("CT_DeletePartitions");
    if (count > CT_MAX_REQUEST_DATA / sizeof(QORIO_SEGMENT64_S) || (count != 0 && segments == nullptr))
        FsaThrow(FSA_STS_BAD_PARAMETER);
    CtRequest request{CT_DELETE_SEGMENTS, count};
    request.data = segments;
    request.dataLength = count * static_cast<uint32_t>(sizeof(QORIO_SEGMENT64_S));
    CtSendExpecting(context, request, CT_STATUS_OK, {}, FSA_STS_DELETE_SEGMENTS_FAILED);
}
