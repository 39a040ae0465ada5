// Preparing drives for the adapter and managing its SSD cache: initializing
// one drive or a set of drives (the adapter's metadata and boot record),
// protecting a set, adding a set to or removing it from the SSD-cache pool,
// and the calls of the SSD cache itself (background check, caching logical
// drives, features, clearing the pool, dirty data). Also the adapter's PCI
// identifiers.
//
// A drive set is a caller's array of 1 to 256 FSA_STORAGE_DEVICE records,
// passed as a pointer to the array pointer, with an in/out count. Every
// argument check runs before the first request that changes a drive.
#pragma once

#include "fsaapi/ctrequests/logical/CtSsdCachePool.h"
#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstdint>

// The most drives one set holds.
constexpr uint32_t FSA_DRIVE_SET_MAX = 256;

// Capability bits of the drive-set calls.
enum : unsigned {
    FSA_OPT2_INIT_DRIVE_SET = 10,     // fsaSupportedOptions2 0x400
    FSA_OPT3_DRIVE_PROTECTION = 5,    // fsaSupportedOptions3 0x20
    FSA_OPT3_DIRTY_DATA_QUERY = FSA_OPT3_TEMBRA_WRITE_CACHE, // fsaSupportedOptions3 0x8000
};

struct FSA_PCI_IDS {
    uint16_t vendorId;
    uint16_t deviceId;
    uint16_t subsystemVendorId;
    uint16_t subsystemId;
};

FSA_STATUS FsaGetPCIIds(FSA_HANDLE handle, FSA_PCI_IDS* ids);

// Adds the set to the SSD-cache pool (`add` non-zero) or removes it; the
// count becomes the number of drives sent.
FSA_STATUS FsaStorageDeviceSetCachePool(FSA_HANDLE handle, FSA_STORAGE_DEVICE** devices, uint32_t* count,
                                        uint32_t add);

// Protects (`protect` non-zero) or unprotects the set. On success the count
// is the number of drives the adapter handled and those records are
// refreshed from the configuration snapshot.
FSA_STATUS FsaProtectStorageDeviceSet(FSA_HANDLE handle, FSA_STORAGE_DEVICE** devices, uint32_t* count,
                                      uint32_t reserved, uint32_t protect);

// Initializes the set for the adapter, optionally ending the drives' jobs
// first. 1, or 6 when only part of the set was handled (the count says how
// many); 145, 12, 20 or 6 when a drive cannot be initialized.
FSA_STATUS FsaInitStorageDeviceSetForFsa(FSA_HANDLE handle, uint32_t force, uint32_t stopJobs,
                                         FSA_STORAGE_DEVICE** devices, uint32_t* count, uint32_t reserved,
                                         uint32_t alternate);

// Initializes one drive: writes its boot record and reconfigures the
// adapter. 20 when the drive already carries metadata or a DOS partition
// and neither force nor stop jobs is given.
FSA_STATUS FsaInitStorageDeviceForFsa(FSA_HANDLE handle, uint32_t force, FSA_STORAGE_DEVICE* device,
                                      uint32_t stopJobs);

FSA_STATUS FsaStartTembraBgCheck(FSA_HANDLE handle);
// The indexes of the logical drives in the SSD cache; `*count` is the room
// of `list` on entry and the number found on return.
FSA_STATUS FsaGetTembraIndexList(FSA_HANDLE handle, int32_t* list, int32_t* count);
// The record is cleared first (also when the call is refused).
FSA_STATUS FsaGetTembraFeatures(FSA_HANDLE handle, TembraFeatures* features);
FSA_STATUS FsaClearTembraPool(FSA_HANDLE handle);
FSA_STATUS FsaHasDirtyDataContainer(FSA_HANDLE handle, uint32_t* containerId);
FSA_STATUS FsaHasDirtyData(FSA_HANDLE handle);
