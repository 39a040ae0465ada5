// The process-wide table that maps adapter handles to their contexts.
// Handle numbers start at 4096, grow by one per created handle and are not
// reused until UtilFreeHandleResources resets the table.
#pragma once

#include "fsaapi/base/FsaTypes.h"

#include <cstdint>

class FSAAPI_CONTEXT;

// The new handle number, or 0 when the table cannot grow.
uint64_t UtilCreateHandle(FSAAPI_CONTEXT* context);
// Removes the handle (the last entry takes its place); unknown handles are ignored.
void UtilDeleteHandle(FSA_HANDLE handle);
// The context of the handle, or null.
FSAAPI_CONTEXT* UtilGetContextFromHandle(FSA_HANDLE handle);
// Frees the table and resets the numbering to 4096: 1.
int UtilFreeHandleResources();

// The table's capacity (grows by 10 entries at a time).
uint32_t UtilHandleTableCapacity();

constexpr uint64_t FSA_FIRST_HANDLE_NUMBER = 4096;
