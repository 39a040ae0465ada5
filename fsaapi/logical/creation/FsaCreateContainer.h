// Creating a primary logical drive from chunks of free space with the
// single-request creation, and committing the adapter's configuration.
#pragma once

#include "fsaapi/checks/PckSpaceChecks.h"
#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstdint>

class FSAAPI_CONTEXT;

// The options of a single-request creation, passed by value.
struct FSA_CREATE_LD_OPTIONS {
    // The chunks of free space, in member order (count passed separately).
    FSA_STORAGE_DEVICE_SPACE* chunks;
    // Stripe size in bytes; 8, 16, 32 and 64 are taken as KiB.
    uint32_t stripeSize;
    // Four words: word 0 bit 0 read cache; word 1 bit 0 write-back, bit 1
    // write-through; word 2 bit 0 SSD-cache read, which the request has no
    // field for; word 3 bit 0 SSD-cache write, sent as the adapter's cache
    // option and as the extended write cache where the adapter has them.
    // May be null (all off).
    uint32_t* cacheParams;
    // 1 to 4 are sent as they are, 16 is refused (7), others are sent as 0.
    int initMethod;
    // 0, 1, or anything else for 2.
    int priority;
    // Extended write-back mode 1 to 4 (adapters with the extended write cache).
    int writeBackMode;
    // Non-zero: the new drive is the adapter's SSD cache logical drive.
    int tembraCache;
    // 512 or 4096.
    uint32_t blockSize;
    // Non-zero: make the new drive's disk appear to the host.
    int exposeToOs;
};

// Layout codes of the single-request creation.
enum : int {
    QORIO_RAID_VOLUME = 0,
    QORIO_RAID_SPANNED = 1,
    QORIO_RAID_0 = 2,
    QORIO_RAID_1 = 3,
    QORIO_RAID_10 = 4,
    QORIO_RAID_1E = 5,
    QORIO_RAID_6_LEG = 6,
    QORIO_RAID_5 = 7,
    QORIO_RAID_50 = 8,
    QORIO_RAID_5EE = 9,
    QORIO_RAID_10_LEG = 10,
    QORIO_RAID_6 = 11,
    QORIO_RAID_60 = 12,
    QORIO_RAID_6_SECOND = 13,
    QORIO_RAID_60_SECOND = 14,
};

// Creates a logical drive of layout `raidType` named by the 16 bytes at
// `name` from `chunkCount` chunks of `options.chunks`, in `groupCount`
// legs (1 for a plain layout); the new drive's address goes to `container`.
// Every check runs before the creation request is sent: 26, 24, 89, 17,
// 146 to 150, 581, 90, 528, 6, 7; 522 when the controller refuses the
// request. A failure to expose the drive afterwards is returned while the
// drive stays created.
FSA_STATUS FsaCreateLogicalDrive(FSA_HANDLE handle, tag_FSA_CONTAINER* container, int raidType, const unsigned char* name,
                                 unsigned groupCount, unsigned chunkCount, FSA_CREATE_LD_OPTIONS options);

// Raises 89 when the partitions in use and `chunks` more exceed the
// adapter's partition capacity.
void CtCheckPartitionRoom(FSAAPI_CONTEXT* context, uint32_t chunks);

// Asks the controller to commit its configuration (37 when it refuses).
FSA_STATUS FsaCommitDriveConfiguration(FSA_HANDLE handle);
