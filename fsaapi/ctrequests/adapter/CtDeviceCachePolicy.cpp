// The write-cache policy of the physical devices: the controller-wide
// flags and each drive's own setting.
#include "fsaapi/ctrequests/adapter/CtAdapterRequests.h"

#include "fsaapi/ctrequests/exchange/CtSendReceiveFib.h"
#include "fsaapi/ctrequests/exchange/CtStatusMaps.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"

constexpr FSA_STATUS FSA_STS_DEVICE_CACHE_BUSY = 701;

void CT_SetControllerDeviceCachePolicy(FSAAPI_CONTEXT* context, uint32_t first, uint32_t second)
{
    FsaApiEntryExit trace("CT_SetControllerDeviceCachePolicy");
    uint32_t status = 0;
    uint32_t flags = (first != 0 ? 2u : 0u) + (second != 0 ? 1u : 0u);
    CT_SendReceiveFIB(context, CT_SET_CONTROLLER_DEVICE_CACHE_POLICY, &status, &flags, nullptr, nullptr, 0, nullptr, 0, 1,
                      VM_ContainerConfig);
    CtRaiseDeviceStatus(status, FSA_STS_FAILURE);
}

void CT_GetDeviceCachePolicy(FSAAPI_CONTEXT* context, uint32_t device, uint32_t* enabledOut)
{
    FsaApiEntryExit trace("CT_GetDeviceCachePolicy");
    uint32_t status = device;
    uint32_t setting = 0;
    CT_SendReceiveFIB(context, CT_GET_DEVICE_CACHE_POLICY, &status, &setting, nullptr, nullptr, 0, nullptr, 0, 1,
                      VM_ContainerConfig);
    if (status == CT_STATUS_OK && setting > 2)
        FsaThrow(FSA_STS_CT_BAD_STATUS);
    CtRaiseDeviceStatus(status, 0);
    if (enabledOut != nullptr)
        *enabledOut = setting != 0 ? 1 : 0;
}

void CT_SetDeviceCachePolicy(FSAAPI_CONTEXT* context, uint32_t device, uint32_t enable)
{
    FsaApiEntryExit trace("CT_SetDeviceCachePolicy");
    uint32_t status = device;
    uint32_t setting = enable != 0 ? 1 : 0;
    CT_SendReceiveFIB(context, CT_SET_DEVICE_CACHE_POLICY, &status, &setting, nullptr, nullptr, 0, nullptr, 0, 1,
                      VM_ContainerConfig);
    CtRaiseDeviceStatus(status, FSA_STS_DEVICE_CACHE_BUSY);
}
