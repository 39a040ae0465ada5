#include "fsaapi/device/info/FsaPhysicalDeviceInfo.h"

#include "fsaapi/ctrequests/adapter/FsaQorIoConfig.h"

#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/devicehandles/FsaSnapshotLookups.h"

FSA_STATUS FsaGetPhysicalDeviceInfo(FSA_HANDLE handle, const FSA_STORAGE_DEVICE* device,
                                    FSA_STORAGE_DEVICE_INFO* info)
{
    return FsaApiCall("FsaGetPhysicalDeviceInfo", handle, FsaCallNeeds{}, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (device == nullptr || info == nullptr)
            return FSA_STS_BAD_PARAMETER;
        const int position = FsaSnapshotDeviceIndex(context, device, 0);
        // The snapshot's identifier of the device: bus, LUN and target packed wide.
        const uint32_t identifier = ((device->bus & 0xFFu) << 24) | ((device->lun & 0xFFu) << 16) |
                                    (device->target & 0xFFFFu);
        // A snapshot that cannot be re-read still answers from what it holds.
        FsaGetSinglePhyDevConfig(context, identifier, static_cast<uint32_t>(position + 1));
        const FSA_STORAGE_DEVICE address = *device;
        info->device.bus = address.bus;
        info->device.target = address.target;
        info->device.lun = address.lun;
        info->device.osChannel = address.osChannel;
        info->device.osTarget = address.osTarget;
        info->device.osLun = address.osLun;
        for (unsigned i = 0; i < 4; ++i)
            info->device.deviceWords[i] = address.deviceWords[i];
        info->device.adapterSerial = address.adapterSerial;
        return FsaGetStorageDeviceInfo(handle, 0, &address, info);
    });
}
