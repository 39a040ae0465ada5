#include "fsaapi/device/walk/ScsiDeviceWalk.h"

#include "fsaapi/base/fib/FsaBytes.h"
#include "fsaapi/device/info/FsaStorageDeviceInfo.h"
#include "fsaapi/devicehandles/ScsiDeviceHandle.h"
#include "fsaapi/devicerequest/ScsiSendFib.h"

namespace {

enum : uint32_t {
    GET_HANDLE_FIRST = 1,
    GET_HANDLE_NEXT = 2,
    DEVICE_HANDLE_REQUEST_SIZE = 12,
};

} // namespace

FSA_STATUS SCSI_WalkDeviceHandle(FSAAPI_CONTEXT* context, uint32_t base, bool fromStart, uint32_t* handle)
{
    unsigned char request[DEVICE_HANDLE_REQUEST_SIZE] = {};
    FsaByteWriter out(request, sizeof request);
    out.u32(0, base);
    out.u32(4, base);
    out.u32(8, fromStart ? GET_HANDLE_FIRST : GET_HANDLE_NEXT);
    if (SCSI_sendfib(context, base, GetDeviceHandle, request, sizeof request, 0) != FSA_STS_SUCCESS)
        return FSA_STS_NO_MORE_DEVICES;
    *handle = out.reader().u32(0);
    if (*handle == FSA_NO_DEVICE_HANDLE)
        return FSA_STS_NO_MORE_DEVICES;
    return FSA_STS_SUCCESS;
}
