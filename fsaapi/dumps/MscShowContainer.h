// The container table of the text dumps: one logical drive with its
// partitions, recursing into the logical drives it is built from.
#pragma once

#include "fsaapi/dumps/MscPrint.h"

#include <cstdint>

class FSAAPI_CONTEXT;

// Prints logical drive `container` (after the three header lines when
// `withHeader` is set, which also forgets what was printed before). 1 when
// something was printed, 0 when the drive does not exist, cannot be read,
// or was already printed under the same header.
int MSC_ShowContainer(FSAAPI_CONTEXT* context, FSA_PRINT_CALLBACK callback, void* user, uint32_t container,
                      int withHeader, int tabFirst);
