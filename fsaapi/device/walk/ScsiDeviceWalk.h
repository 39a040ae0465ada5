// The walk over the devices of an adapter that the firmware itself keeps:
// control request 1 names the device after a given one.
#pragma once

#include "fsaapi/base/FsaStatus.h"

#include <cstdint>

class FSAAPI_CONTEXT;

// The handle of the device after `base`, or of the first device when
// `fromStart` is set. 10 (no more devices) when the request fails or the
// firmware names none.
FSA_STATUS SCSI_WalkDeviceHandle(FSAAPI_CONTEXT* context, uint32_t base, bool fromStart, uint32_t* handle);
