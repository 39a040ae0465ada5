#include "fsaapi/device/info/FsaDeviceCodes.h"

#include "fsaapi/ctrequests/exchange/CtSendReceiveFib.h"
#include "fsaapi/handles/FsaApiFrame.h"

uint32_t TranslateFwBusTypeToFsaChannel(uint32_t code) { return code >= 1 && code <= 13 ? code : 0; }

uint32_t TranslateFwDevTypeToFsaDevType(uint32_t code)
{
    if (code == 1)
        return 0;
    return code >= 2 && code <= 4 ? code : 1;
}

FSA_STATUS FSASetWearOutParams(FSA_HANDLE handle, uint32_t first, uint32_t second, uint32_t third)
{
    FsaCallNeeds needs;
    needs.kind = FsaCallKind::Write;
    return FsaApiCall("FSASetWearOutParams", handle, needs, [&](FSAAPI_CONTEXT* context) {
        return CT_SendReceiveFIB(context, CT_SET_WEAROUT_PARAMS, &first, &second, &third, nullptr, 0, nullptr, 0, 0,
                                 VM_ContainerConfig);
    });
}
