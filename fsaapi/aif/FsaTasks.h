// The public job calls: task lists and details, suspending, resuming and
// stopping tasks, progress callbacks, waits for a task's end, and the
// job-service requests of other management clients.
#pragma once

#include "fsaapi/aif/TaskCallbackCalls.h"
#include "fsaapi/aif/FsaTaskRecords.h"
#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstdint>

// Actions of FsaTask.
enum : uint32_t {
    FSA_TASK_ACTION_SUSPEND = 0,
    FSA_TASK_ACTION_RESUME = 1,
    FSA_TASK_ACTION_STOP = 2,
};

// Results of FtaFinishJob and FtaUpdateJob.
enum : uint32_t {
    FTA_JOB_DONE = 1,
    FTA_JOB_UPDATE_PENDING = 2, // an update the adapter answered with a value
    FTA_JOB_NO_SUCH_JOB = 3,
    FTA_JOB_REFUSED = 4,
    FTA_JOB_FAILED = 5,
};

// The jobs of the adapter, of one device or of one logical drive (not
// both: 7). `*found` gets the number of jobs; at most size / 76
// descriptors are written. 1, or 5 when there were more jobs than room.
FSA_STATUS FsaGetTaskList(FSA_HANDLE handle, const FSA_STORAGE_DEVICE* device, const tag_FSA_CONTAINER* container,
                          FSA_TASK_DESCRIPTOR* descriptors, uint32_t* found, uint32_t size);
// One task's state and progress: 100 for an unknown task, 111 for one that
// has finished.
FSA_STATUS FsaGetTaskDetails(FSA_HANDLE handle, uint32_t taskId, FSA_TASK_INFO* info);
// Suspends (0), resumes (1) or stops (2) a task.
FSA_STATUS FsaTask(FSA_HANDLE handle, uint32_t taskId, uint32_t action);
// Registers a progress callback for task `taskId` (0: every task) called
// whenever progress grew by `step` thousandths, and reports the current
// progress of every job at once; without a callback removes the task's
// callbacks (all of them for task 0).
FSA_STATUS FsaGetTaskProgress(FSA_HANDLE handle, uint32_t taskId, uint32_t step,
                              FSA_TASK_PROGRESS_CALLBACK callback, void* userValue);
// Waits for the end of task `taskId`, or with task 0 for the end of every
// job of the one logical drive or device given.
FSA_STATUS FsaWaitForTaskComplete(FSA_HANDLE handle, uint32_t taskId, const tag_FSA_CONTAINER* container,
                                  const FSA_STORAGE_DEVICE* device);

// Job-service requests: finish (110) or update (109) a job. FTA_JOB_*.
uint32_t FtaFinishJob(FSA_HANDLE handle, uint32_t jobId, uint32_t value);
uint32_t FtaUpdateJob(FSA_HANDLE handle, uint32_t jobId, uint64_t value);
// Notifications of other management clients: 1.
FSA_STATUS FtaNotifyFormatComplete(FSA_HANDLE handle, uint32_t containerNumber);
FSA_STATUS FtaNotifyAppFilesysChanged(FSA_HANDLE handle, uint32_t containerNumber);
