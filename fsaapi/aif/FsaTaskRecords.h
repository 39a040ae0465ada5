// The adapter's background jobs as the API describes them: the wire records
// of the job service (job descriptions and progress reports), the task
// records handed to callers, and the translation from one to the other.
#pragma once

#include "fsaapi/base/fib/FsaBytes.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstddef>
#include <cstdint>

class FSAAPI_CONTEXT;

// One job as the adapter lists it (16 bytes on the wire).
struct AifJobDesc {
    uint32_t jobId;
    uint32_t jobType;
    uint32_t target; // a container number, or a firmware device handle
    uint32_t unused;
};

// The progress of one job (48 bytes on the wire).
struct AifJobProgressReport {
    AifJobDesc job;
    uint32_t state;
    uint32_t unused;
    uint64_t totalWork;
    uint64_t workDone;
    uint32_t word40; // passed on unchanged
    uint32_t word44; // passed on unchanged
};

constexpr size_t AIF_JOB_DESC_SIZE = 16;
constexpr size_t AIF_JOB_PROGRESS_REPORT_SIZE = 48;
static_assert(sizeof(AifJobDesc) == AIF_JOB_DESC_SIZE, "job description is 16 bytes");
static_assert(sizeof(AifJobProgressReport) == AIF_JOB_PROGRESS_REPORT_SIZE, "progress report is 48 bytes");

// The records at `offset` of an answer; an access outside it is thrown.
AifJobDesc AifReadJobDesc(const FsaByteReader& in, size_t offset);
AifJobProgressReport AifReadJobProgressReport(const FsaByteReader& in, size_t offset);

// A task as callers see it (76 bytes; callers size arrays in these units).
struct FSA_TASK_DESCRIPTOR {
    uint32_t TaskId;
    uint32_t TaskType;
    FSA_STORAGE_DEVICE Device;   // device tasks; otherwise only word 0 is set, to 1
    tag_FSA_CONTAINER Container; // logical-drive tasks; number 0xFFFFFFFF for none
    uint32_t AdapterSerial;
};
static_assert(sizeof(FSA_TASK_DESCRIPTOR) == 76, "task descriptor is 76 bytes");

// A task with its state and progress (96 bytes).
struct FSA_TASK_INFO {
    FSA_TASK_DESCRIPTOR Task;
    uint32_t Status;   // FSA_TASK_STATUS; 2 and above: the task has ended
    uint32_t Progress; // thousandths
    uint32_t Word40;   // the progress report's words 40 and 44
    uint32_t Word44;
    uint32_t AdapterSerial;
};
static_assert(sizeof(FSA_TASK_INFO) == 96, "task information is 96 bytes");

// Task states.
enum : uint32_t {
    FSA_TASK_RUNNING = 0,
    FSA_TASK_SUSPENDED = 1,
    FSA_TASK_DONE = 2,
    FSA_TASK_ENDED = 2, // this value and above: the task is over
};

// Task types with a meaning of their own in the job calls.
enum : uint32_t {
    FSA_TASK_TYPE_UNKNOWN = 20,
    FSA_TASK_TYPE_HIGHEST = 31,
};
constexpr uint32_t FSA_NO_CONTAINER = 0xFFFFFFFF;

// Device tasks (0, 1, 2, 12, 28, 31) and logical-drive tasks (3, 4, 5, 7,
// 8, 9, 14 to 18, 20 to 27, 29, 30).
bool FsaIsDeviceTask(uint32_t taskType);
bool FsaIsContainerTask(uint32_t taskType);

// The task descriptor of a job: its task type and its device or logical
// drive (the address of its container number) with the adapter's serial.
void CB_JobDescToTaskDesc(FSAAPI_CONTEXT* context, const AifJobDesc* job, FSA_TASK_DESCRIPTOR* descriptor);
// The task information of a progress report: the descriptor, the state and
// the progress in thousandths. `second` (may be null) stands in for
// `context` in the address lookups.
void CB_JobPRToTaskInfo(FSAAPI_CONTEXT* context, FSAAPI_CONTEXT* second, const AifJobProgressReport* report,
                        FSA_TASK_INFO* info);
