#include "fsaapi/core/FsaApiFrame.h"
#include "fsaapi/fibrequests/FsaDedicatedFib.h"
#include "fsaapi/fibrequests/FsaFibRequests.h"

namespace {

constexpr uint32_t HIGHEST_OPERATION = 7;
constexpr uint32_t FIRST_FUNCTION = 5;
constexpr uint32_t FIRST_SUBFUNCTION = 3;
constexpr uint32_t HIGHEST_SUB_COMMAND = 2;

enum : uint32_t {
    RESULT_DONE = 218,
    RESULT_INVALID = 219,
    RESULT_BUSY = 144,
};

// The operations whose answer carries a value for the caller.
bool returnsValue(uint32_t operation) { return operation == 2 || operation == 5 || operation == 6; }

} // namespace

FSA_STATUS FsaExecuteBackupUnitOperation(FSA_HANDLE handle, uint32_t operation, uint32_t subCommand, uint32_t* result)
{
    FsaCallNeeds needs;
    needs.kind = FsaCallKind::Write;
    return FsaApiCall("FsaExecuteBackupUnitOperation", handle, needs, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (operation > HIGHEST_OPERATION)
            return FSA_STS_BACKUP_UNIT_BAD_OPERATION;
        FsaDedicatedFib fib(FSA_FIB_BACKUP_UNIT);
        fib.setSenderSize(FSA_FIB_SIZE);
        FsaByteWriter out = fib.request();
        out.u32(8, operation + FIRST_FUNCTION);
        if (operation == 0 && subCommand <= HIGHEST_SUB_COMMAND)
            out.u32(12, subCommand + FIRST_SUBFUNCTION);
        fib.exchange(context);

        const FsaByteReader answer = fib.answer();
        if (answer.u32(0) != 0)
            return FSA_STS_CT_BAD_STATUS;
        switch (answer.u32(8)) {
        case RESULT_DONE:
            if (returnsValue(operation) && result != nullptr)
                *result = answer.u32(12);
            return FSA_STS_SUCCESS;
        case RESULT_INVALID:
            return FSA_STS_BAD_PARAMETER;
        case RESULT_BUSY:
            return FSA_STS_BACKUP_UNIT_BUSY;
        default:
            return FSA_STS_FAILURE;
        }
    });
}
