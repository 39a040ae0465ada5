// The checks every logical-drive cache-setting call makes before it sends
// anything.
#pragma once

#include "fsaapi/base/FsaStatus.h"

#include <cstdint>

class FSAAPI_CONTEXT;

// True when `container` names one of the adapter's hidden logical drives,
// at or above the accessible count (the third count on adapters that
// report one in their current controller mode).
bool CtContainerIsHidden(const FSAAPI_CONTEXT* context, uint32_t container);

// Raises 11 (no such drive), 401 (hidden), the failure of reading its
// description, or 42 (locked); returns when the drive may be changed.
void CtCheckContainerCacheChange(FSAAPI_CONTEXT* context, uint32_t container);
