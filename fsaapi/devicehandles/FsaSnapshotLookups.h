// The lookups of physical devices in the configuration snapshot.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstdint>

class FSAAPI_CONTEXT;
class FsaQorIoPhyDevInfo;

// The position in the snapshot of the device at `device` (bus, target and
// LUN), or -1; with `next` non-zero the position after it, or 0 for a null
// `device`. For a call already inside the adapter's frame.
int FsaSnapshotDeviceIndex(const FSAAPI_CONTEXT* context, const FSA_STORAGE_DEVICE* device, int next);

// The snapshot entry whose device identifier is `deviceHandle`, or null.
FsaQorIoPhyDevInfo* FsaGetPhyDevFromHandle(FSAAPI_CONTEXT* context, uint32_t deviceHandle);

// Fills words 0 to 7 of `device` from snapshot entry `entry`: device type,
// address kind, bus, target, LUN and the operating system's address.
void FsaSetDeviceLocation(const FsaQorIoPhyDevInfo* entry, FSA_STORAGE_DEVICE* device);
