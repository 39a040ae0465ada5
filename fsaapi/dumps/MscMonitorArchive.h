// The monitor archive dump: the adapter's history buffer through the print
// callback.
#pragma once

#include "fsaapi/dumps/MscPrint.h"

#include <cstdint>

class FSAAPI_CONTEXT;

// The flag that asks for the archive.
constexpr uint32_t MSC_DUMP_MONITOR_ARCHIVE = 0x8;

// Prints the archive when `flags` has MSC_DUMP_MONITOR_ARCHIVE. `user` points
// to a 32-bit integer that receives the length of every text just before
// the callback gets it.
void MSC_DumpMonitorArchive(FSAAPI_CONTEXT* context, uint32_t flags, FSA_PRINT_CALLBACK callback, void* user);
