#include "fsaapi/device/jbod/FsaJbod.h"

#include "fsaapi/ctrequests/exchange/CtSendReceiveFib.h"
#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/devicehandles/CtSliceFromDriveHandle.h"
#include "fsaapi/devicehandles/ScsiDeviceHandle.h"
#include "fsaapi/os/container/FaosDeviceDisk.h"

namespace {

constexpr uint32_t CT_STATUS_JBOD_CREATED = 403;
constexpr uint32_t CT_STATUS_JBOD_DELETED = 405;

FSA_STATUS jbodRequest(const char* name, FSA_HANDLE handle, const FSA_STORAGE_DEVICE* device, uint32_t subcommand,
                       uint32_t expected)
{
    FsaCallNeeds needs;
    needs.kind = FsaCallKind::Write;
    needs.optionWord = &FSA_GENERAL_INFO2::fsaSupportedOptions2;
    needs.optionBit = FSA_OPT2_JBOD;
    return FsaApiCall(name, handle, needs, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (device == nullptr)
            return FSA_STS_BAD_PARAMETER;
        const int driveHandle = static_cast<int>(SCSI_GetInternalID(context, device));
        uint32_t status = static_cast<uint32_t>(CT_GetSliceFromDriveHandle(context, driveHandle, 1, nullptr));
        const FSA_STATUS sent =
            CT_SendReceiveFIB(context, subcommand, &status, nullptr, nullptr, nullptr, 0, nullptr, 0, 0, VM_ContainerConfig);
        if (sent != FSA_STS_SUCCESS)
            return sent;
        return status == expected ? FSA_STS_SUCCESS : FSA_STS_FAILURE;
    });
}

} // namespace

FSA_STATUS FsaCreateJBOD(FSA_HANDLE handle, const FSA_STORAGE_DEVICE* device)
{
    return jbodRequest("FsaCreateJBOD", handle, device, CT_CREATE_JBOD, CT_STATUS_JBOD_CREATED);
}

FSA_STATUS FsaDeleteJBOD(FSA_HANDLE handle, const FSA_STORAGE_DEVICE* device)
{
    return jbodRequest("FsaDeleteJBOD", handle, device, CT_DELETE_JBOD, CT_STATUS_JBOD_DELETED);
}

FSA_STATUS FsaGetJBODDiskName(FSA_HANDLE handle, const FSA_STORAGE_DEVICE* device, char* name, uint32_t size)
{
    return FsaApiCall("FsaGetJBODDiskName", handle, FsaCallNeeds{}, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (device == nullptr || name == nullptr || size == 0)
            return FSA_STS_BAD_PARAMETER;
        faos_DeviceSpecialFile(context, *device, name, size);
        return FSA_STS_SUCCESS;
    });
}
