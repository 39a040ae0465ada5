// The shared steps of the drive-set calls: checking a caller's set and
// turning it into slice numbers, ending a drive's firmware jobs, and
// refreshing the set's records after a physical-device operation.
#pragma once

#include "fsaapi/ctrequests/adapter/CtPhysicalDeviceRequests.h"
#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstdint>
#include <vector>

class FSAAPI_CONTEXT;

// Checks the set's count and array (7: null count, 0 or more than 256
// drives, null array) and the channel mode of every drive; raises the
// refusing status. Returns the array.
FSA_STORAGE_DEVICE* DriveSetCheck(const FSAAPI_CONTEXT* context, FSA_STORAGE_DEVICE** devices, const uint32_t* count);

// The slice of every drive of the set, in order; a drive without a slice
// raises 12.
std::vector<uint32_t> DriveSetSlices(FSAAPI_CONTEXT* context, const FSA_STORAGE_DEVICE* devices, uint32_t count);

// Ends every firmware job on the drive `internalId` and waits for each to
// finish. Raises 6 when the adapter refuses to end one. The number of jobs
// the drive had.
uint32_t DriveSetStopJobs(FSAAPI_CONTEXT* context, uint32_t internalId);

// Raises 145 while a firmware job still runs on the drive.
void DriveSetRequireIdle(FSAAPI_CONTEXT* context, uint32_t internalId);

// Runs `operation` on `slices`. On 1 (or 6, a part of the set handled,
// when `partialToo` is set) `*count` becomes the number of slices handled
// and the first records of `devices` take the location of the snapshot
// device of each handled slice. The operation's status.
FSA_STATUS DriveSetOperation(FSAAPI_CONTEXT* context, QORIO_PHYDEV_OPERATION_LIST operation,
                             std::vector<uint32_t>& slices, FSA_STORAGE_DEVICE* devices, uint32_t* count,
                             bool partialToo);
