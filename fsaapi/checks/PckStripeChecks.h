// Checks of the stripe (chunk) size asked for a new logical drive against
// the adapter's limits. A failed check raises 26.
#pragma once

#include "fsaapi/base/FsaStatus.h"

#include <cstdint>

class FSAAPI_CONTEXT;

// The stripe lies within the adapter's range and is a multiple of its step,
// and `sizeBytes` is a whole number of stripes. Returns 1.
FSA_STATUS PCK_ValidateChunkSize(const FSAAPI_CONTEXT* context, uint32_t stripeBytes, uint64_t sizeBytes);
// A stripe size from the user: 8, 16, 32 and 64 are kilobytes and are
// written back in bytes; the size must then be the adapter's smallest
// stripe times a power of two, up to its largest. 0 asks for the default
// and passes, as does everything while the controller runs in mode 4.
// Returns 1.
FSA_STATUS PCK_ValidateUserChunkSize(const FSAAPI_CONTEXT* context, uint32_t* stripeBytes);
