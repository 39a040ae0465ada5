#include "fsaapi/smart/FsaSmartInfo.h"

#include "fsaapi/checks/PckDeviceChecks.h"
#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/device/info/FsaStorageDeviceInfo.h"
#include "fsaapi/devicehandles/FsaWalkPlaces.h"
#include "fsaapi/smart/FsaSmartPaths.h"

namespace {

// The call's frame around a step that works from a copy of the address:
// the record may hold the address itself (a walk passes the last record's
// drive back in).
template <typename Step>
FSA_STATUS smartCall(const char* name, FSA_HANDLE handle, int next, const FSA_STORAGE_DEVICE* device,
                     FSA_SMART_DATA* data, Step&& step)
{
    return FsaApiCall(name, handle, FsaCallNeeds{}, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (data == nullptr || (device == nullptr && next == 0))
            return FSA_STS_BAD_PARAMETER;
        FSA_STORAGE_DEVICE address{};
        if (device != nullptr)
            address = *device;
        return step(context, device != nullptr ? &address : nullptr);
    });
}

} // namespace

FSA_STATUS FsaNewApiInternalGetSmartDeviceInfo(FSA_HANDLE handle, int next, const FSA_STORAGE_DEVICE* device,
                                               FSA_SMART_DATA* data)
{
    return smartCall("FsaNewApiInternalGetSmartDeviceInfo", handle, next, device, data,
                     [&](FSAAPI_CONTEXT* context, const FSA_STORAGE_DEVICE* address) {
                         return FsaSmartFromSnapshot(context, next, address, data);
                     });
}

FSA_STATUS FsaApiInternalGetSmartDeviceInfo(FSA_HANDLE handle, int next, const FSA_STORAGE_DEVICE* device,
                                            FSA_SMART_DATA* data)
{
    return smartCall("FsaApiInternalGetSmartDeviceInfo", handle, next, device, data,
                     [&](FSAAPI_CONTEXT* context, const FSA_STORAGE_DEVICE* address) {
                         if (FsaHasConfigSnapshot(context->m_generalInfo))
                             return FsaNewApiInternalGetSmartDeviceInfo(handle, next, address, data);
                         return FsaSmartFromDrive(context, next, address, data);
                     });
}

FSA_STATUS FsaGetSmartDeviceInfo(FSA_HANDLE handle, int next, const FSA_STORAGE_DEVICE* device, FSA_SMART_DATA* data)
{
    return FsaApiCall("FsaGetSmartDeviceInfo", handle, FsaCallNeeds{}, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (data == nullptr)
            return FSA_STS_BAD_PARAMETER;
        if (next == 0)
            PCK_ValidateChannelMode(context, FSA_CHANNEL_MODE_SCSI, device, 1);
        FSA_STATUS status = FsaApiInternalGetSmartDeviceInfo(handle, next, device, data);
        for (unsigned steps = 1;
             next != 0 && status == FSA_STS_SUCCESS && PCK_ChannelModeOf(context, data->device.bus) != FSA_CHANNEL_MODE_SCSI;
             ++steps) {
            if (steps >= FSA_MAX_WALK_STEPS)
                return FSA_STS_NO_MORE_DEVICES;
            status = FsaApiInternalGetSmartDeviceInfo(handle, next, &data->device, data);
        }
        return status;
    });
}
