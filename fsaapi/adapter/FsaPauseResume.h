// Pausing and resuming the adapter's I/O, with the wait for a resume to
// take effect, and the pause status.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstdint>

// The pause status answer while the adapter's I/O runs (129,
// FSA_STS_CONTROLLER_PAUSED, while it is paused).
constexpr FSA_STATUS FSA_STS_IO_RUNNING = 299;

// A pause of this many seconds has no automatic resume.
constexpr uint32_t FSA_PAUSE_FOREVER = 0x7FFFFFFF;
// The pause sent ahead of a release when the adapter is not paused.
constexpr uint32_t FSA_PAUSE_BEFORE_RESUME_SECONDS = 150;
// The wait for a released adapter to report that it runs again.
constexpr unsigned FSA_RESUME_POLL_MILLISECONDS = 2500;
constexpr unsigned FSA_RESUME_WAIT_MILLISECONDS = 120000;

// Pauses (seconds non-zero; negative: no automatic resume) or resumes
// (seconds 0) every adapter of the handle's adapter list in order, stopping
// at the first failure. Needs a read-write open mode.
FSA_STATUS FsaPauseResumeIo(FSA_HANDLE handle, int32_t seconds);
// Pauses or resumes the one adapter `handle` with the caller's `option`:
// 129 when pausing an adapter already paused; a resume waits until the
// adapter reports that it runs (or the wait ends) and returns 1.
FSA_STATUS internalPauseResumeIo(FSA_HANDLE handle, int32_t seconds, uint32_t option);
// `*status` receives 129 while the adapter is paused, else 299; 9 for an
// unknown handle, 7 when `status` is null.
FSA_STATUS FsaPauseResumeIoStatus(FSA_HANDLE handle, FSA_STATUS* status);
// The same for adapter `index` of the handle's adapter list.
FSA_STATUS FsaPauseResumeIoStatusEx(FSA_HANDLE handle, uint32_t index, FSA_STATUS* status);
