#include "fsaapi/device/info/FsaDeviceCodes.h"

#include "fsaapi/ctrequests/exchange/CtSendReceiveFib.h"
#include "fsaapi/handles/FsaApiFrame.h"

FSA_STATUS FSASetWearOutParams(FSA_HANDLE handle, uint32_t first, uint32_t second, uint32_t third)
{
    FsaCallNeeds needs;
    needs.kind = FsaCallKind::Write;
    return FsaApiCall("FSASetWearOutParams", handle, needs, [&](FSAAPI_CONTEXT* context) {
        return CT_SendReceiveFIB(context, CT_SET_WEAROUT_PARAMS, &first, &second, &third, nullptr, 0, nullptr, 0, 0,
                                 VM_ContainerConfig);
    });
}
