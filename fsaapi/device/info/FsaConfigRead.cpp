#include "fsaapi/device/info/FsaConfigRead.h"

#include "fsaapi/adapter/FsaSetDynamicProperties.h"
#include "fsaapi/devicehandles/FsaSnapshotLookups.h"
#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/ctrequests/adapter/FsaQorIoConfig.h"

FSA_STATUS FsaStartGetConfig(FSA_HANDLE handle)
{
    return FsaApiCall("FsaStartGetConfig", handle, FsaCallNeeds{}, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        // A snapshot or clock that cannot be brought up to date does not stop
        // the caller from reading the rest of the configuration.
        FsaGetQorIoConfig(context);
        FsaSyncTimeStructs(context);
        return FSA_STS_SUCCESS;
    });
}

int FsaGetDeviceIndex(FSA_HANDLE handle, const FSA_STORAGE_DEVICE* device, int next)
{
    return FsaApiCall("FsaGetDeviceIndex", handle, FsaCallNeeds{}, [&](FSAAPI_CONTEXT* context) -> int {
        try {
            return FsaSnapshotDeviceIndex(context, device, next);
        } catch (...) {
            return -1;
        }
    });
}
