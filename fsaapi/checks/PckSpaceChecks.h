// The check of the free space asked for a logical drive against the
// adapter's partition cache.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstddef>
#include <cstdint>

class FSAAPI_CONTEXT;

// A stretch of one drive, in bytes from the drive's start (72 bytes).
struct FSA_STORAGE_DEVICE_SPACE {
    FSA_STORAGE_DEVICE device;
    uint32_t reserved;
    uint64_t start;
    uint64_t length;
};
static_assert(sizeof(FSA_STORAGE_DEVICE_SPACE) == 72, "device space is 72 bytes");
static_assert(offsetof(FSA_STORAGE_DEVICE_SPACE, start) == 56, "start at 56");

// Every one of the `count` spaces is 64 KiB aligned, lies on a drive of a
// drive bus, starts in and ends inside one free area of that drive (cache
// start and length in `blockSize`-byte blocks), overlaps no other space on
// the drive, and leaves the drive within the adapter's partitions per
// drive; unless `skipMinimumSize` is set, together they reach the smallest
// logical drive. The partition cache is refreshed first. Raises 581, 147,
// 36, 28, 148, 149, 150, 146 (7 for a null array with spaces). Returns 1.
FSA_STATUS PCK_ValidateFreeSpace(FSAAPI_CONTEXT* context, const FSA_STORAGE_DEVICE_SPACE* spaces, uint32_t count,
                                 int skipMinimumSize, uint32_t blockSize);
