// The public calls that read and change the cache behaviour of one logical
// drive: controller read and write cache, the SSD cache's write-cache
// preference and ITP caching, releasing a drive's cache buffers, and
// finding buffers held for drives that are gone.
//
// Changing calls accept open modes 1, 3 and 6 (else 122), reading calls
// modes 0 to 6 (else 123); 9 for an unknown handle, 129 while paused.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"
#include "fsaapi/logical/info/FsaContainerInfo.h"

#include <cstdint>

enum : FSA_STATUS {
    FSA_STS_CONTAINER_LOCKED = 42,
};

// Sets the read cache (settings[0], sent only when its bit 0 is set) and
// the write cache (settings[1], sent only when bit 0 or 1 is set) of a
// logical drive. 1; 7 (no settings); 11 (no such drive); 401 (hidden);
// 42 (locked); 321 (refused); or the failure of the drive's description.
FSA_STATUS FsaContainerSetCacheParams(FSA_HANDLE handle, uint32_t containerNumber, const uint32_t* settings);
// The SSD cache's write-cache setting `kind` of a drive; a value above 4
// is sent as "none" (0xFFFFFFFF). Same checks as above.
FSA_STATUS FsaContainerSetTembraWriteCacheSettings(FSA_HANDLE handle, uint32_t containerNumber, uint32_t kind,
                                                   uint32_t value);
// ITP caching of a drive on (non-zero) or off. Same checks as above.
FSA_STATUS FsaContainerSetITPCacheSettings(FSA_HANDLE handle, uint32_t containerNumber, uint32_t enable);
// Switches the SSD cache's write cache off for every logical drive: 1, 31
// when the adapter cannot.
FSA_STATUS FsaTembraWriteCacheDisableAll(FSA_HANDLE handle);
// Drops the cache buffers of `container`; the count the controller
// reports goes to `*released` when given. 1, 7 (no address), 328.
FSA_STATUS FsaReleaseContainerCache(FSA_HANDLE handle, const tag_FSA_CONTAINER* container, uint32_t* released);

// The cache pair of the drive whose number `info` carries: pair[0] the
// read-cache setting, pair[1] the write-cache mode (8 write-back, 4 second
// flag, 2 mode 1 from the snapshot; the controller's setting otherwise).
// 1; 7 (null argument); 11 (no such drive); 91; 329.
FSA_STATUS FsaContainerGetCacheMode(FSA_HANDLE handle, const FSA_CONTAINER_INFO_EXTND* info, uint32_t* pair);
// The cache pair as the drive's partition records it (byte 137 read,
// byte 136 write). `size` is not used.
FSA_STATUS FsaContainerGetCacheParams(FSA_HANDLE handle, const FSA_CONTAINER_INFO_EXTND* info, uint32_t* pair,
                                      uint32_t size);
// 1 when the controller holds cache buffers for a logical-drive number that
// no longer exists (releasing them when `release` is non-zero), 0 when it
// holds none; or the failure of a request.
FSA_STATUS FsaAreThereOphanRawBuffers(FSA_HANDLE handle, uint32_t release);
