// The record of one physical device after re-reading its snapshot entry.
#pragma once

#include "fsaapi/device/info/FsaStorageDeviceInfo.h"

// Re-reads the device's snapshot entry (when the adapter has one), then
// fills `info` as FsaGetStorageDeviceInfo does for the device itself.
FSA_STATUS FsaGetPhysicalDeviceInfo(FSA_HANDLE handle, const FSA_STORAGE_DEVICE* device,
                                    FSA_STORAGE_DEVICE_INFO* info);
