#include "fsaapi/device/info/FsaStorageDeviceInfo.h"

#include "fsaapi/checks/PckDeviceChecks.h"
#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/device/info/FsaStorageDeviceInfoPaths.h"
#include "fsaapi/devicehandles/FsaWalkPlaces.h"

namespace {

// Runs one walk step after another until one yields a device (or a
// failure) rather than a device the walk passes over; a place the walk
// goes on from twice ends it.
FSA_STATUS describeDevice(FSAAPI_CONTEXT* context, int next, const FSA_STORAGE_DEVICE* device,
                          FSA_STORAGE_DEVICE_INFO* info)
{
    if (FsaHasConfigSnapshot(context->m_generalInfo))
        return FsaStorageDeviceInfoFromSnapshot(context, next, device, info);
    FsaDeviceInfoStep step = FsaStorageDeviceInfoFromProbe(context, next, device, info);
    FsaWalkPlaces places;
    for (unsigned steps = 1; step.walkOn; ++steps) {
        if (steps >= FSA_MAX_WALK_STEPS || !places.enter(step.from))
            return FSA_STS_NO_MORE_DEVICES;
        const FSA_STORAGE_DEVICE from = step.from;
        step = FsaStorageDeviceInfoFromProbe(context, 1, &from, info);
    }
    return step.status;
}

} // namespace

FSA_STATUS FsaApiInternalGetStorageDeviceInfo(FSA_HANDLE handle, int next, const FSA_STORAGE_DEVICE* device,
                                              FSA_STORAGE_DEVICE_INFO* info)
{
    return FsaApiCall("FsaApiInternalGetStorageDeviceInfo", handle, FsaCallNeeds{}, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (info == nullptr)
            return FSA_STS_BAD_PARAMETER;
        // The record may hold the address itself (a walk passes the last
        // record's device back in): work from a copy.
        FSA_STORAGE_DEVICE address{};
        if (device != nullptr)
            address = *device;
        return describeDevice(context, next, device != nullptr ? &address : nullptr, info);
    });
}

FSA_STATUS FsaApiInternalGetStorageDeviceInfoForChanMode(FSA_HANDLE handle, int next,
                                                         const FSA_STORAGE_DEVICE* device,
                                                         FSA_STORAGE_DEVICE_INFO* info, FSAAPI_CHANNEL_MODE mode)
{
    return FsaApiCall("FsaApiInternalGetStorageDeviceInfoForChanMode", handle, FsaCallNeeds{},
                      [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (info == nullptr)
            return FSA_STS_BAD_PARAMETER;
        if (next == 0)
            PCK_ValidateChannelMode(context, mode, device, 1);
        FSA_STATUS status = FsaApiInternalGetStorageDeviceInfo(handle, next, device, info);
        // Devices on buses of another mode are passed over; a place passed
        // over twice ends the walk.
        FsaWalkPlaces places;
        for (unsigned steps = 1; next != 0 && status == FSA_STS_SUCCESS && PCK_ChannelModeOf(context, info->device.bus) != mode;
             ++steps) {
            if (steps >= FSA_MAX_WALK_STEPS || !places.enter(info->device))
                return FSA_STS_NO_MORE_DEVICES;
            status = FsaApiInternalGetStorageDeviceInfo(handle, next, &info->device, info);
        }
        return status;
    });
}

FSA_STATUS FsaGetStorageDeviceInfo(FSA_HANDLE handle, int next, const FSA_STORAGE_DEVICE* device,
                                   FSA_STORAGE_DEVICE_INFO* info)
{
    FsaApiEntryExit trace("FsaGetStorageDeviceInfo");
    return FsaApiInternalGetStorageDeviceInfoForChanMode(handle, next, device, info, FSA_CHANNEL_MODE_SCSI);
}

FSA_STATUS FsaGetScsiStorageDeviceInfo(FSA_HANDLE handle, int next, const FSA_STORAGE_DEVICE* device,
                                       FSA_STORAGE_DEVICE_INFO* info)
{
    FsaApiEntryExit trace("FsaGetScsiStorageDeviceInfo");
    return FsaApiInternalGetStorageDeviceInfoForChanMode(handle, next, device, info, FSA_CHANNEL_MODE_EXPANDER);
}
