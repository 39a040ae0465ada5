// Power management of one logical drive.
#include "fsaapi/logical/changes/FsaContainerPower.h"

#include "fsaapi/ctrequests/logical/CtPowerManagement.h"
#include "fsaapi/handles/FsaApiFrame.h"

FSA_STATUS FsaContainerSetPowerManagement(FSA_HANDLE handle, uint32_t containerNumber, uint32_t enabled,
                                          uint32_t timer1, uint32_t timer2, uint32_t timer3)
{
    return FsaApiCall("FsaContainerSetPowerManagement", handle, FsaCallNeeds{FsaCallKind::Write},
                      [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        PM_CONFIG_DATA_S settings{};
        settings.version = 1;
        settings.enabled = enabled != 0 ? 1 : 0;
        settings.timer1 = timer1;
        settings.timer2 = timer2;
        settings.timer3 = timer3;
        return CT_SetPowerManagement(context, containerNumber, &settings);
    });
}
