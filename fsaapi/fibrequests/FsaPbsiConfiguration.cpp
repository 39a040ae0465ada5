#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/fibrequests/FsaDedicatedFib.h"
#include "fsaapi/fibrequests/FsaFibRequests.h"

namespace {

// The call's status for the answer's status word.
FSA_STATUS pbsiStatus(uint32_t status)
{
    switch (status) {
    case 0:
        return FSA_STS_SUCCESS;
    case 2:
        return FSA_STS_PBSI_STATUS_2;
    case 3:
        return FSA_STS_PBSI_STATUS_3;
    default:
        return FSA_STS_FAILURE;
    }
}

} // namespace

FSA_STATUS FsaSetPbsiConfiguration(FSA_HANDLE handle, const FSA_PBSI_CONFIG* record)
{
    FsaCallNeeds needs;
    needs.kind = FsaCallKind::Write;
    return FsaApiCall("FsaSetPbsiConfiguration", handle, needs, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (record == nullptr)
            return FSA_STS_BAD_PARAMETER;
        FsaDedicatedFib fib(RequestPowerBackupInfo);
        FsaByteWriter out = fib.request();
        out.u32(0, record->subCommand);
        out.u8(4, record->firstSetting);
        out.u8(5, record->secondSetting);
        fib.exchange(context);
        return pbsiStatus(fib.answer().u32(0));
    });
}

FSA_STATUS FsaGetPbsiConfiguration(FSA_HANDLE handle, FSA_PBSI_CONFIG* record)
{
    return FsaApiCall("FsaGetPbsiConfiguration", handle, FsaCallNeeds{}, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (record == nullptr)
            return FSA_STS_BAD_PARAMETER;
        FsaDedicatedFib fib(RequestPowerBackupInfo);
        fib.request().u32(0, record->subCommand);
        fib.exchange(context);
        const FsaByteReader answer = fib.answer();
        const FSA_STATUS status = pbsiStatus(answer.u32(0));
        if (status != FSA_STS_SUCCESS)
            return status;
        record->firstSetting = answer.u8(4);
        record->secondSetting = answer.u8(5);
        return FSA_STS_SUCCESS;
    });
}
