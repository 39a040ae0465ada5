// The calls of an adapter's job-progress callbacks and the wait for the end
// of one task.
#pragma once

#include "fsaapi/aif/FsaTaskRecords.h"
#include "fsaapi/context/CTaskCallbackManager.h"

#include <cstdint>

class FSAAPI_CONTEXT;

// Hands one task's progress (a report, or task information already made)
// to the entries of `callbacks` that want it; true when any callback was
// called.
bool DoTaskCallbacks(CTaskCallbackManager& callbacks, FSAAPI_CONTEXT* context, FSAAPI_CONTEXT* second,
                     const AifJobProgressReport* report, const FSA_TASK_INFO* info);
// Returns once task `taskId` has ended, giving up the context's API mutex
// while it waits. A failed read of the task is thrown.
void WaitForTaskFinish(CTaskCallbackManager& callbacks, FSAAPI_CONTEXT* context, uint32_t taskId);
