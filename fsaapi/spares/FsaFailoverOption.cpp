#include "fsaapi/spares/FsaFailoverOption.h"

#include "fsaapi/checks/CtDeadPartitions.h"
#include "fsaapi/checks/PckDeviceChecks.h"
#include "fsaapi/ctrequests/logical/CtFailoverRequests.h"
#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/devicehandles/ScsiDeviceHandle.h"

namespace {

constexpr uint32_t NO_DEVICE_HANDLE = 0xFFFFFFFF;

bool fitsBlockNumber(uint64_t bytes) { return bytes / FSA_BLOCK_SIZE <= UINT32_MAX; }

} // namespace

FSA_STATUS FsaGetAutomaticFailover(FSA_HANDLE handle, uint32_t* enabled)
{
    return FsaApiCall("FsaGetAutomaticFailover", handle, FsaCallNeedsOf(FsaCallKind::Read),
                      [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
                          if (enabled == nullptr)
                              return FSA_STS_BAD_PARAMETER;
                          CT_GetAutoFailover(context, enabled);
                          return FSA_STS_SUCCESS;
                      });
}

FSA_STATUS FsaSetAutomaticFailover(FSA_HANDLE handle, uint32_t enabled)
{
    return FsaApiCall("FsaSetAutomaticFailover", handle, FsaCallNeedsOf(FsaCallKind::Write),
                      [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
                          CT_UseAutoFailover(context, enabled);
                          return FSA_STS_SUCCESS;
                      });
}

FSA_STATUS FsaFailPartition(FSA_HANDLE handle, uint32_t, const FSA_PARTITION* partition)
{
    return FsaApiCall("FsaFailPartition", handle, FsaCallNeedsOf(FsaCallKind::Write), [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (partition == nullptr)
            return FSA_STS_BAD_PARAMETER;
        // A place the request's block numbers cannot carry would fail
        // another partition than the one named.
        if (!fitsBlockNumber(partition->memberStart) || !fitsBlockNumber(partition->memberSize))
            return FSA_STS_BAD_PARAMETER;
        const uint32_t device = SCSI_GetInternalID(context, &partition->device);
        if (device == NO_DEVICE_HANDLE)
            return FSA_STS_DEVICE_NOT_FOUND;
        const FSA_STATUS mode = PCK_ValidateChannelMode(context, FSA_CHANNEL_MODE_SCSI, &partition->device, 1);
        if (mode != FSA_STS_SUCCESS)
            return mode;
        if (partition->memberStart != 0 || partition->memberSize != 0)
            return CT_SetDeadPartition(context, device, static_cast<uint32_t>(partition->memberStart / FSA_BLOCK_SIZE),
                                       static_cast<uint32_t>(partition->memberSize / FSA_BLOCK_SIZE));
        return CT_SetDeadPartitions(context, device);
    });
}
