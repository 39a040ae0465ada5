// The CT statuses the adapter-wide requests share, the mapping of the
// status of a drive request (metadata sector, cache policy) to the API's
// failure, and the mapping of a QorIo record or list status.
#pragma once

#include "fsaapi/base/FsaStatus.h"

#include <cstdint>

enum : uint32_t {
    CT_STATUS_DEVICE_BUSY = 350,
    CT_STATUS_DEVICE_BUSY2 = 351,
};

// Raises the failure of a drive request's CT status: 218 passes; 219
// raises 12, 226 raises 31, 350 and 351 raise `busyStatus` (none when 0),
// any other raises 37.
void CtRaiseDeviceStatus(uint32_t ctStatus, FSA_STATUS busyStatus);

// The API's status for the status of a QorIo record or list: 218 gives
// success, 219 gives 12, 226 gives 6, any other 37.
FSA_STATUS CtRecordStatus(uint32_t ctStatus);
