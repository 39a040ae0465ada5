#include "fsaapi/adapter/FsaAdapterReset.h"

#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/base/fib/FsaBytes.h"
#include "fsaapi/handles/FsaHandleLookups.h"
#include "fsaapi/devicerequest/ScsiSendFib.h"
#include "fsaapi/os/container/FaosContainerOs.h"

namespace {

constexpr FSA_STATUS FSA_STS_CHANNEL_NOT_FOUND = 36;

} // namespace

FSA_STATUS FsaResetScsiBus(FSA_HANDLE handle, uint32_t bus)
{
    return FsaApiCall("FsaResetScsiBus", handle, FsaCallNeeds{FsaCallKind::Write, false}, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        EnhancedGetBusInfo_CSS busInfo;
        // Without the bus count no bus can be told to exist.
        const FSA_STATUS read = SCSI_GetBusInfo(context, &busInfo);
        if (read != FSA_STS_SUCCESS)
            return read;
        if (bus >= FsaByteReader(busInfo.bytes, sizeof busInfo.bytes).u32(BUS_INFO_COUNT))
            return FSA_STS_CHANNEL_NOT_FOUND;
        unsigned char request[4];
        FsaByteWriter(request, sizeof request).u32(0, bus);
        return SCSI_sendfib(context, 0, ResetBus, request, sizeof request, 0);
    });
}

FSA_STATUS FsaResetScsiBusEx(FSA_HANDLE handle, uint32_t index, uint32_t bus)
{
    return FsaApiCall("FsaResetScsiBusEx", handle, FsaCallNeeds{FsaCallKind::Write, true}, [&](FSAAPI_CONTEXT*) -> FSA_STATUS {
        FSA_HANDLE member = nullptr;
        const FSA_STATUS found = FsaGetHandleFromIndex(handle, index, &member);
        if (found != FSA_STS_SUCCESS)
            return found;
        return FsaResetScsiBus(member, bus);
    });
}

FSA_STATUS FsaResetController(FSA_HANDLE handle)
{
    return FsaApiCall("FsaResetController", handle, FsaCallNeeds{FsaCallKind::Write, true},
                      [&](FSAAPI_CONTEXT* context) { return faos_ResetController(context); });
}
