// What one AIF sets in motion: event notifications and broadcasts go to the
// logical-drive cache and the general callback, job-progress reports also
// to the job-progress callbacks.
#pragma once

#include "fsaapi/base/fib/FsaFib.h"

#include <cstddef>
#include <cstdint>

class FSAAPI_CONTEXT;

// AIF commands and where their contents begin in the FIB.
enum : uint32_t {
    AIF_CMD_EVENT_NOTIFY = 1,
    AIF_CMD_JOB_PROGRESS = 2,
    AIF_CMD_BROADCAST = 3,
};
constexpr size_t AIF_COMMAND_OFFSET = 32;
constexpr size_t AIF_RECORD_OFFSET = 40;
constexpr size_t AIF_BROADCAST_DETAILS_OFFSET = 48;

// `second` (may be null) stands in for `context` in the decoding.
void AIF_ParseAndProcessFib(FSAAPI_CONTEXT* context, FSAAPI_CONTEXT* second, const _FIB* fib);
void AIF_ProcessEventNotify(FSAAPI_CONTEXT* context, FSAAPI_CONTEXT* second, const void* notify, size_t size);
// Marks the logical-drive cache stale for the events that change it, then
// calls the general callback when it wants the event.
void AIF_FilterAndProcessEvent(FSAAPI_CONTEXT* context, FSAAPI_CONTEXT* second, uint32_t eventCode, void* details);

// The number of progress reports an AIF of job progress carries (its
// header Size; none when the Size claims more than the FIB holds).
uint32_t AIF_ProgressReportCount(const _FIB* fib);
// False for an AIF whose Size claims more than the FIB holds (it is dropped).
bool AIF_SizeFits(const _FIB* fib);
