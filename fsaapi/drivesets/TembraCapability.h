// The SSD-cache capability checks of the public calls: the pool calls exist
// only on adapters with the pool and without the newer cache interface.
#pragma once

class FSAAPI_CONTEXT;

// Raises 31 unless the adapter has the SSD-cache pool and not the newer
// cache interface.
void TembraRequirePool(const FSAAPI_CONTEXT* context);
