// Dropping an adapter's cached view of its configuration after a request
// that changed it.
#pragma once

class FSAAPI_CONTEXT;

// Marks the context's partition and logical-drive knowledge stale and,
// while the cache-change notification is registered, calls its callback
// with its value.
void CT_InvalidateCache(FSAAPI_CONTEXT* context);
