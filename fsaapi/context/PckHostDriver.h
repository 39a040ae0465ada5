// Whether a host driver presents the adapter's logical drives.
#pragma once

class FSAAPI_CONTEXT;

// True when the context is local (its remote word is 0) and its
// no-host-driver word is 1. A null context has a host driver.
bool PCK_HasNoHostDriver(const FSAAPI_CONTEXT* context);
