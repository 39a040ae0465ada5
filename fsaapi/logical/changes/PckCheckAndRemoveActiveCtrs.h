// The removal of the logical drives that block a change to a drive.
#pragma once

#include "fsaapi/base/FsaStatus.h"

#include <cstdint>

class FSAAPI_CONTEXT;

// Makes sure no logical drive uses device `deviceHandle`: while one does,
// raises 137 unless `removeAllowed` is set, else deletes it (`forced`
// deletes unconditionally). The partition cache is refreshed on every way
// out. Raises 91 when the working lists cannot be made. Returns 1.
FSA_STATUS PCK_CheckAndRemoveActiveCtrs(FSAAPI_CONTEXT* context, uint32_t deviceHandle, int removeAllowed, int forced);
