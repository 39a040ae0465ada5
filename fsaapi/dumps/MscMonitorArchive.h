// The monitor archive dump: the adapter's history buffer through the print
// callback.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/dumps/MscPrint.h"

#include <cstdint>

class FSAAPI_CONTEXT;

// The flag that asks for the archive.
constexpr uint32_t MSC_DUMP_MONITOR_ARCHIVE = 0x8;

// The length word a callback may leave behind to end the dump: no further
// text is printed and no further chunk is read (a callback whose output is
// full sets it).
constexpr int32_t MSC_ARCHIVE_STOP = -1;

// Prints the archive when `flags` has MSC_DUMP_MONITOR_ARCHIVE. `user` points
// to a 32-bit integer that receives the length of every text just before
// the callback gets it; MSC_ARCHIVE_STOP found there after a callback ends
// the dump. 1 when the archive was read to its end (or to the adapter's
// end-of-log answer, or as far as the callback wanted), and without the
// flag; the status of the read that failed otherwise, whatever was
// printed before it.
FSA_STATUS MSC_DumpMonitorArchive(FSAAPI_CONTEXT* context, uint32_t flags, FSA_PRINT_CALLBACK callback, void* user);
