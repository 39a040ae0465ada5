#include "fsaapi/ctrequests/exchange/CtStatusMaps.h"

#include "fsaapi/ctrequests/exchange/CtSendReceiveFib.h"

void CtRaiseDeviceStatus(uint32_t ctStatus, FSA_STATUS busyStatus)
{
    switch (ctStatus) {
    case CT_STATUS_OK:
        return;
    case CT_STATUS_DEVICE_NOT_FOUND:
        FsaThrow(FSA_STS_DEVICE_NOT_FOUND);
    case CT_STATUS_NO_DATA:
        FsaThrow(FSA_STS_NOT_SUPPORTED);
    case CT_STATUS_DEVICE_BUSY:
    case CT_STATUS_DEVICE_BUSY2:
        if (busyStatus != 0)
            FsaThrow(busyStatus);
        break;
    default:
        break;
    }
    FsaThrow(FSA_STS_CT_BAD_STATUS);
}

FSA_STATUS CtRecordStatus(uint32_t ctStatus)
{
    switch (ctStatus) {
    case CT_STATUS_OK:
        return FSA_STS_SUCCESS;
    case CT_STATUS_DEVICE_NOT_FOUND:
        return FSA_STS_DEVICE_NOT_FOUND;
    case CT_STATUS_NO_DATA:
        return FSA_STS_FAILURE;
    default:
        return FSA_STS_CT_BAD_STATUS;
    }
}
