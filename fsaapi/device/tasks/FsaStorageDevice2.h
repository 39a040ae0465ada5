// Operations on one physical device: verify, zero, dead-partition removal,
// blink, write-cache policy, taking a device down or enabling it, the
// nexus controls, secure erase and the ATA password.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"
#include "fsaapi/partitions/FsaPartitionRecords.h"

#include <cstdint>

// Operation codes of FsaStorageDevice2.
enum : uint32_t {
    FSA_SDO_VERIFY = 0,
    FSA_SDO_VERIFY_REPLACE = 1,
    FSA_SDO_ZERO_UNLESS_DOS = 2,      // refused on a DOS partition or a boot record
    FSA_SDO_ZERO_UNLESS_MBR = 3,      // refused on a boot record
    FSA_SDO_ZERO_UNUSED = 4,          // refused while a logical drive uses the drive
    FSA_SDO_ZERO_DELETING = 5,        // deletes the logical drives on the drive first
    FSA_SDO_REMOVE_DEAD_PARTITIONS = 6,
    FSA_SDO_BLINK_DRIVE = 7,
    FSA_SDO_SET_CACHE_POLICY = 8,
    FSA_SDO_DOWN_UNUSED_DEVICE = 9,   // refused while a logical drive uses the drive
    FSA_SDO_FORCE_DOWN_DEVICE = 10,
    FSA_SDO_ENABLE_DEVICE = 11,
    FSA_SDO_NEXUS_MODE_1 = 100,
    FSA_SDO_NEXUS_MODE_2 = 101,
    FSA_SDO_NEXUS_QUERY = 102,
    FSA_SDO_NOTHING = 103,
    FSA_SDO_SECURE_ERASE = 104,
    FSA_SDO_ATA_PASSWORD = 105,
};

// The caller's parameters of an operation.
struct FSA_SDO_DATA {
    uint32_t operation;    // the caller's copy of the code; not read
    uint32_t reserved;
    int32_t blinkSeconds;  // operation 7: -1 until stopped, 0 stops
    uint32_t cachePolicy;  // operation 8
    FSA_PARTITION partition; // operation 6: the one dead partition to remove
    const char* text;      // operations 104 and 105: the erase text or password
};

// Runs `operation` on `device`. The parameter record is needed by
// operations 7, 104 and 105, the in/out word by 102 (receives 1 or 0) and
// 105 (non-zero sets the ATA password, 0 clears it).
FSA_STATUS FsaStorageDevice2(FSA_HANDLE handle, const FSA_STORAGE_DEVICE* device, uint32_t operation,
                             FSA_SDO_DATA* data, uint32_t* inOut);
// The older form without the in/out word: operations 100 and above give 31.
FSA_STATUS FsaStorageDevice(FSA_HANDLE handle, const FSA_STORAGE_DEVICE* device, uint32_t operation,
                            FSA_SDO_DATA* data);
