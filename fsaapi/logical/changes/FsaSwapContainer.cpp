// Renumbering a logical drive to number 0 through the highest free number.
#include "fsaapi/logical/changes/FsaSwapContainer.h"

#include "fsaapi/ctrequests/logical/CtContainerRecord.h"
#include "fsaapi/ctrequests/logical/CtLogicalDriveState.h"
#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/logical/info/CtPhantomContainer.h"

FSA_STATUS FsaContainerSwapDrives(FSA_HANDLE handle, uint32_t containerNumber)
{
    return FsaApiCall("FsaContainerSwapDrives", handle, FsaCallNeeds{FsaCallKind::Write},
                      [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        // Number 0 swapped with itself needs no move; a drive that is not
        // there would otherwise leave drive 0 parked at the free number.
        if (containerNumber == 0)
            return FSA_STS_SUCCESS;
        try {
            if (CT_CheckConflicts(context, containerNumber) == 0)
                return FSA_STS_CT_BAD_STATUS;
            const uint32_t free = CT_GetNextFreeContainer(context, 1, 1);
            CT_MoveContainer(context, 0, free);
            CT_MoveContainer(context, containerNumber, 0);
            CT_MoveContainer(context, free, containerNumber);
        } catch (FSA_STATUS) {
            return FSA_STS_CT_BAD_STATUS;
        }
        return FSA_STS_SUCCESS;
    });
}
