// The two ways a device's information record is filled: from the
// configuration snapshot, or by asking the device itself with device
// control requests (adapters without the snapshot). Both run inside the
// caller's frame.
#pragma once

#include "fsaapi/device/info/FsaStorageDeviceInfo.h"

class FSAAPI_CONTEXT;

// Device word 0 of an enclosure processor.
constexpr uint32_t DEVICE_TYPE_ENCLOSURE = 3;

// One step of the device walk: the record of the device found, or the
// status; with `walkOn` set the device found is one the walk passes over and
// the step is to be repeated from `from` (with `next` set).
struct FsaDeviceInfoStep {
    FSA_STATUS status = FSA_STS_SUCCESS;
    bool walkOn = false;
    FSA_STORAGE_DEVICE from{};
};

FSA_STATUS FsaStorageDeviceInfoFromSnapshot(FSAAPI_CONTEXT* context, int next, const FSA_STORAGE_DEVICE* device,
                                            FSA_STORAGE_DEVICE_INFO* info);
FsaDeviceInfoStep FsaStorageDeviceInfoFromProbe(FSAAPI_CONTEXT* context, int next, const FSA_STORAGE_DEVICE* device,
                                                FSA_STORAGE_DEVICE_INFO* info);

// The low and high halves of a 64-bit value into two record words.
void FsaStorageDeviceSplit64(uint64_t value, uint32_t* low, uint32_t* high);
