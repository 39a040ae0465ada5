// The battery record read inside a call already in the API frame.
#pragma once

#include "fsaapi/nvram/FsaNvram.h"

// Fills `record` at `level` 1 or 2 (7 otherwise) from the adapter's basic
// or extended battery answer: 1, 620 (no battery) or the request failure.
FSA_STATUS NvramReadBattery(FSAAPI_CONTEXT* context, uint32_t level, FSA_BATTERY_INFO* record);
