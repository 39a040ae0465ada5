#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/fibrequests/FsaBackupUnitRequest.h"
#include "fsaapi/fibrequests/FsaFibRequests.h"

namespace {

constexpr uint32_t HIGHEST_OPERATION = 7;
constexpr uint32_t FIRST_FUNCTION = 5;
constexpr uint32_t FIRST_SUBFUNCTION = 3;
constexpr uint32_t HIGHEST_SUB_COMMAND = 2;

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
        const bool withSubCommand = operation == 0 && subCommand <= HIGHEST_SUB_COMMAND;
        uint32_t value = 0;
        const FSA_STATUS status = FsaBackupUnitRequest(context, operation + FIRST_FUNCTION, withSubCommand,
                                                       subCommand + FIRST_SUBFUNCTION, &value);
        if (status == FSA_STS_SUCCESS && returnsValue(operation) && result != nullptr)
            *result = value;
        return status;
    });
}
