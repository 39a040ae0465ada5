// The configuration read that starts a view of an adapter's children, and
// the lookups of physical devices in the configuration snapshot.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstdint>

class FSAAPI_CONTEXT;
class FsaQorIoPhyDevInfo;

// Re-reads the configuration snapshot and synchronises the adapter's time
// records; their own statuses are ignored. 1, or the frame's status.
FSA_STATUS FsaStartGetConfig(FSA_HANDLE handle);

// The position in the snapshot of the device at `device` (bus, target and
// LUN), or -1. With `next` non-zero the position after it, or 0 for a null
// `device`. The frame's refusals (9, 123, 129) come back in place of a
// position; callers compare the result with the list length.
int FsaGetDeviceIndex(FSA_HANDLE handle, const FSA_STORAGE_DEVICE* device, int next);
// The same lookup for a call already inside the adapter's frame.
int FsaSnapshotDeviceIndex(const FSAAPI_CONTEXT* context, const FSA_STORAGE_DEVICE* device, int next);

// The snapshot entry whose device identifier is `deviceHandle`, or null.
FsaQorIoPhyDevInfo* FsaGetPhyDevFromHandle(FSAAPI_CONTEXT* context, uint32_t deviceHandle);

// Fills words 0 to 7 of `device` from snapshot entry `entry`: device type,
// address kind, bus, target, LUN and the operating system's address.
void FsaSetDeviceLocation(const FsaQorIoPhyDevInfo* entry, FSA_STORAGE_DEVICE* device);
