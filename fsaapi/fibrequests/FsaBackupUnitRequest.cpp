#include "fsaapi/fibrequests/FsaBackupUnitRequest.h"

#include "fsaapi/ctrequests/exchange/CtSendReceiveFib.h"
#include "fsaapi/fibrequests/FsaDedicatedFib.h"
#include "fsaapi/fibrequests/FsaFibRequests.h"

namespace {

// The backup unit's result word beside the container-command statuses it
// shares (done, and an invalid request).
constexpr uint32_t RESULT_BUSY = 144;

} // namespace

FSA_STATUS FsaBackupUnitRequest(FSAAPI_CONTEXT* context, uint32_t function, bool hasSubfunction, uint32_t subfunction,
                                uint32_t* valueOut)
{
    FsaDedicatedFib fib(BackupUnitOperation);
    fib.setSenderSize(FSA_FIB_SIZE);
    FsaByteWriter out = fib.request();
    out.u32(8, function);
    if (hasSubfunction)
        out.u32(12, subfunction);
    fib.exchange(context);

    const FsaByteReader answer = fib.answer();
    if (answer.u32(0) != 0)
        return FSA_STS_CT_BAD_STATUS;
    switch (answer.u32(8)) {
    case CT_STATUS_OK:
        if (valueOut != nullptr)
            *valueOut = answer.u32(12);
        return FSA_STS_SUCCESS;
    case CT_STATUS_DEVICE_NOT_FOUND:
        return FSA_STS_BAD_PARAMETER;
    case RESULT_BUSY:
        return FSA_STS_VALUE_ALREADY_SET;
    default:
        return FSA_STS_FAILURE;
    }
}
