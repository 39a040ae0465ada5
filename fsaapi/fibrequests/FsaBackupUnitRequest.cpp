#include "fsaapi/fibrequests/FsaBackupUnitRequest.h"

#include "fsaapi/fibrequests/FsaDedicatedFib.h"
#include "fsaapi/fibrequests/FsaFibRequests.h"

namespace {

enum : uint32_t {
    RESULT_DONE = 218,
    RESULT_INVALID = 219,
    RESULT_BUSY = 144,
};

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
    case RESULT_DONE:
        if (valueOut != nullptr)
            *valueOut = answer.u32(12);
        return FSA_STS_SUCCESS;
    case RESULT_INVALID:
        return FSA_STS_BAD_PARAMETER;
    case RESULT_BUSY:
        return FSA_STS_BACKUP_UNIT_BUSY;
    default:
        return FSA_STS_FAILURE;
    }
}
