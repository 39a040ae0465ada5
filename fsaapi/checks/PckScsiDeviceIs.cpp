// What a device is busy with.
#include "fsaapi/aif/AifTaskLists.h"
#include "fsaapi/checks/CheckStatuses.h"
#include "fsaapi/checks/PckDeviceChecks.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"

int PCK_ScsiDeviceIs(FSAAPI_CONTEXT* context, uint32_t deviceHandle, uint32_t kinds, FSA_THROW_MODE mode)
{
    FsaApiEntryExit trace("PCK_ScsiDeviceIs");
    const bool applies = (kinds & PCK_DEVICE_HAS_TASK) != 0 && AIF_GetTaskListForScsi(context, deviceHandle, nullptr) != 0;
    if (!applies)
        return 0;
    if (mode == FSA_THROW_ON_FAILURE)
        FsaThrow(FsaCheckStatus::TaskRunningOnDevice);
    return 1;
}
