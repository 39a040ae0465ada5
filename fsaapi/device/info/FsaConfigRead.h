// The configuration read that starts a view of an adapter's children, and
// the public lookup of a device's place in the configuration snapshot.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

// Re-reads the configuration snapshot and synchronises the adapter's time
// records; their own statuses are ignored. 1, or the frame's status.
FSA_STATUS FsaStartGetConfig(FSA_HANDLE handle);

// The position in the snapshot of the device at `device` (bus, target and
// LUN), or -1. With `next` non-zero the position after it, or 0 for a null
// `device`. The frame's refusals (9, 123, 129) come back in place of a
// position; callers compare the result with the list length.
int FsaGetDeviceIndex(FSA_HANDLE handle, const FSA_STORAGE_DEVICE* device, int next);
