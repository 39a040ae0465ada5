// The one request of FIB 913, which carries two ranges of function codes:
// the CPLD commands (0 to 4) and the backup-unit operations (5 to 12).
#pragma once

#include "fsaapi/base/fib/FsaBytes.h"
#include "fsaapi/base/FsaStatus.h"

#include <cstdint>

class FSAAPI_CONTEXT;

// Sends function `function`, with `subfunction` in the second word when
// `hasSubfunction`, and gives the answer's status: 37 when the adapter
// refused the FIB, else from the result word (218 gives 1, 219 gives 7,
// 144 gives 703, anything else 6). `valueOut` (may be null) gets the
// answer's value word on success.
FSA_STATUS FsaBackupUnitRequest(FSAAPI_CONTEXT* context, uint32_t function, bool hasSubfunction, uint32_t subfunction,
                                uint32_t* valueOut);
