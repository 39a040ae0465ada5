// The OS layer's FIB exchange: the driver ioctl on the adapter's node.
#pragma once

#include "fsaapi/base/FsaStatus.h"

#include <cstdint>

class FSAAPI_CONTEXT;

// Sends the FIB of `size` bytes (512 with FSACTL_SENDFIB, else with
// FSACTL_SEND_LARGE_FIB) and leaves the answer in it: 1, or 479 when the
// driver did not execute the request.
FSA_STATUS faos_SendReceiveFIB(FSAAPI_CONTEXT* context, void* fib, uint32_t size);

// Sends the FIB of `size` bytes on the adapter node `fd` with `xferState`
// in its header: 1, or 479 when the ioctl failed.
FSA_STATUS faux_SendFibOnDescriptor(int fd, void* fib, uint32_t size, uint32_t xferState);

// This OS reports no FIB or pass-through limits: 31.
FSA_STATUS faos_GetMaxPassthroughAndMaxFibSize(FSAAPI_CONTEXT* context);

// Device-driver calls do not exist on this OS: 514.
FSA_STATUS FsaInternalDeviceDriverCall(FSAAPI_CONTEXT* context, uint32_t code, const void* input, uint32_t inputLength,
                                       void* output, uint32_t outputLength, uint32_t* returnedLength);
