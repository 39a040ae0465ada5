#include "fsaapi/aif/FsaTasks.h"
#include "fsaapi/aif/TaskCallbackCalls.h"

#include "fsaapi/aif/AifJobRequest.h"
#include "fsaapi/aif/AifStatuses.h"
#include "fsaapi/aif/AifTaskLists.h"
#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/handles/fib/FsaFibTransport.h"
#include "fsaapi/devicehandles/ScsiDeviceHandle.h"
#include "fsaapi/events/AifEventParsing.h"
#include "platform/Kernel.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t TASK_POLLS = 10;
constexpr unsigned TASK_POLL_MILLISECONDS = 1000;
constexpr uint32_t PROGRESS_LIST_ROOM = 100;
constexpr uint32_t FINISH_AS_STOPPED = 3;

// Task types the adapter cannot suspend or resume, and those it stops by
// finishing them.
bool cannotSuspend(uint32_t taskType) { return taskType == 15 || taskType == 16 || taskType == 21; }
bool stoppedByFinish(uint32_t taskType) { return cannotSuspend(taskType) || taskType == 18; }

FSA_STATUS controlStatus(uint32_t answer)
{
    switch (answer) {
    case AIF_ANSWER_DONE:
        return FSA_STS_SUCCESS;
    case AIF_ANSWER_NO_SUCH_JOB:
        return FSA_STS_TASK_NOT_FOUND;
    case AIF_ANSWER_JOB_FINISHED:
        return FSA_STS_TASK_FINISHED;
    case AIF_ANSWER_JOB_SUSPENDED:
        return FSA_STS_TASK_SUSPENDED;
    case AIF_ANSWER_JOB_RUNNING:
        return FSA_STS_TASK_RUNNING;
    default:
        return FSA_STS_FAILURE;
    }
}

// Request 103 for one job: its first report, or false when the adapter
// gave none (or knows the job as finished).
bool firstReport(FSAAPI_CONTEXT* context, uint32_t taskId, uint32_t* status, AifJobProgressReport* report)
{
    const _FIB answer = AifJobRequest(context, AIF_REQ_JOB_PROGRESS, taskId);
    *status = AifAnswerStatus(answer);
    if (*status == AIF_ANSWER_JOB_FINISHED || AifAnswerRecordCount(answer, AIF_JOB_PROGRESS_REPORT_SIZE) == 0)
        return false;
    *report = AifReadJobProgressReport(FsaByteReader(answer.bytes, FSA_FIB_SIZE), AIF_ANSWER_RECORDS_OFFSET);
    return true;
}

// A finish (110) or update (109) through the raw pass-through, and what its
// answer words say.
uint32_t jobServiceRequest(FSA_HANDLE handle, uint32_t code, uint32_t jobId, uint64_t value)
{
    _FIB fib;
    FsaFibPrepare(fib.bytes, FSA_FIB_SIZE, AifRequest, AIF_REQUEST_LENGTH);
    FsaByteWriter out = FsaFibPayload(fib.bytes, FSA_FIB_SIZE);
    out.u32(0, code);
    out.u32(8, jobId);
    if (code == AIF_REQ_FINISH_JOB)
        out.u32(12, static_cast<uint32_t>(value));
    else
        out.u64(16, value);
    FsaSendReceiveFib(handle, &fib);
    const FsaByteReader answer = FsaFibAnswer(fib.bytes, FSA_FIB_SIZE);
    if (answer.u32(0) == 0 && answer.u32(4) == AIF_ANSWER_DONE) {
        if (code == AIF_REQ_UPDATE_JOB && answer.u32(8) != 0)
            return FTA_JOB_UPDATE_PENDING;
        return FTA_JOB_DONE;
    }
    if (answer.u32(0) != 0)
        return FTA_JOB_REFUSED;
    return answer.u32(4) == AIF_ANSWER_NO_SUCH_JOB ? FTA_JOB_NO_SUCH_JOB : FTA_JOB_FAILED;
}

} // namespace

FSA_STATUS FsaGetTaskList(FSA_HANDLE handle, const FSA_STORAGE_DEVICE* device, const tag_FSA_CONTAINER* container,
                          FSA_TASK_DESCRIPTOR* descriptors, uint32_t* found, uint32_t size)
{
    return FsaApiCall("FsaGetTaskList", handle, FsaCallNeeds{}, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if ((device != nullptr && container != nullptr) || found == nullptr)
            return FSA_STS_BAD_PARAMETER;
        AifJobDesc jobs[AIF_MAX_JOBS];
        uint32_t count = 0;
        if (device != nullptr)
            count = AIF_GetTaskListForScsi(context, SCSI_GetInternalID(context, device), jobs);
        else if (container != nullptr)
            count = AIF_GetTaskListForContainer(context, container->containerNumber, jobs);
        else
            count = AIF_GetTaskListForAll(context, jobs);
        *found = count;
        if (descriptors == nullptr)
            return FSA_STS_SUCCESS;
        const uint32_t written = std::min<uint32_t>(size / sizeof(FSA_TASK_DESCRIPTOR), count);
        for (uint32_t i = 0; i < written; ++i)
            CB_JobDescToTaskDesc(context, &jobs[i], &descriptors[i]);
        AIF_FillinTaskDescriptor(context, descriptors, written);
        if (written < count)
            return FSA_STS_BUFFER_TOO_SMALL;
        return FSA_STS_SUCCESS;
    });
}

FSA_STATUS FsaGetTaskDetails(FSA_HANDLE handle, uint32_t taskId, FSA_TASK_INFO* info)
{
    return FsaApiCall("FsaGetTaskDetails", handle, FsaCallNeeds{}, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (info == nullptr)
            return FSA_STS_BAD_PARAMETER;
        uint32_t status = 0;
        AifJobProgressReport report;
        const bool reported = firstReport(context, taskId, &status, &report);
        if (status == AIF_ANSWER_NO_SUCH_JOB)
            return FSA_STS_TASK_NOT_FOUND;
        if (status == AIF_ANSWER_JOB_FINISHED)
            return FSA_STS_TASK_FINISHED;
        if (!reported)
            return FSA_STS_FAILURE; // an answer without the report it owes
        CB_JobPRToTaskInfo(context, nullptr, &report, info);
        return FSA_STS_SUCCESS;
    });
}

FSA_STATUS FsaTask(FSA_HANDLE handle, uint32_t taskId, uint32_t action)
{
    return FsaApiCall("FsaTask", handle, FsaCallNeedsOf(FsaCallKind::Write), [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (action > FSA_TASK_ACTION_STOP)
            return FSA_STS_INVALID_REQUEST;
        const bool stop = action == FSA_TASK_ACTION_STOP;
        uint32_t code = AIF_REQ_STOP_JOB;
        if (action == FSA_TASK_ACTION_SUSPEND)
            code = AIF_REQ_SUSPEND_JOB;
        else if (action == FSA_TASK_ACTION_RESUME)
            code = AIF_REQ_RESUME_JOB;
        FSA_TASK_INFO info;
        const FSA_STATUS read = FsaGetTaskDetails(handle, taskId, &info);
        if (read != FSA_STS_SUCCESS)
            return read;
        const uint32_t type = info.Task.TaskType;
        if (!stop && FsaIsDeviceTask(type))
            return FSA_STS_SCSI_TASK_NO_SUSPEND;
        if (!stop && cannotSuspend(type))
            return FSA_STS_TASK_TYPE_NO_SUSPEND;
        if (stop && stoppedByFinish(type))
            return FtaFinishJob(handle, taskId, FINISH_AS_STOPPED) == FTA_JOB_DONE ? FSA_STS_SUCCESS : FSA_STS_FAILURE;

        const _FIB answer = AifJobRequest(context, code, taskId);
        if (!stop) {
            // Wait for the adapter to show the new state.
            const uint32_t before =
                action == FSA_TASK_ACTION_SUSPEND ? uint32_t{FSA_TASK_RUNNING} : uint32_t{FSA_TASK_SUSPENDED};
            for (uint32_t poll = 0; poll < TASK_POLLS; ++poll) {
                Platform::sleepMilliseconds(TASK_POLL_MILLISECONDS);
                if (FsaGetTaskDetails(handle, taskId, &info) != FSA_STS_SUCCESS || info.Status != before)
                    break;
            }
        }
        return controlStatus(AifAnswerStatus(answer));
    });
}

FSA_STATUS FsaGetTaskProgress(FSA_HANDLE handle, uint32_t taskId, uint32_t step,
                              FSA_TASK_PROGRESS_CALLBACK callback, void* userValue)
{
    return FsaApiCall("FsaGetTaskProgress", handle, FsaCallNeeds{}, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        CTaskCallbackManager& callbacks = *context->m_taskCallbacks;
        if (callback == nullptr) {
            callbacks.RemoveCallback(taskId);
            return FSA_STS_SUCCESS;
        }
        callbacks.AddCallback(ProgressCallbackInfo{taskId, callback, step, 0, userValue});
        // The current progress of every job at once.
        static_assert(PROGRESS_LIST_ROOM >= AIF_MAX_JOBS, "room for every job a list holds");
        FSA_TASK_DESCRIPTOR jobs[PROGRESS_LIST_ROOM];
        uint32_t found = 0;
        const FSA_STATUS listed = FsaGetTaskList(handle, nullptr, nullptr, jobs, &found, sizeof jobs);
        if (listed != FSA_STS_SUCCESS)
            return listed;
        for (uint32_t i = 0; i < std::min(found, PROGRESS_LIST_ROOM); ++i) {
            uint32_t status = 0;
            AifJobProgressReport report;
            if (firstReport(context, jobs[i].TaskId, &status, &report))
                DoTaskCallbacks(callbacks, context, nullptr, &report, nullptr);
        }
        return listed;
    });
}

FSA_STATUS FsaWaitForTaskComplete(FSA_HANDLE handle, uint32_t taskId, const tag_FSA_CONTAINER* container,
                                  const FSA_STORAGE_DEVICE* device)
{
    return FsaApiCall("FsaWaitForTaskComplete", handle, FsaCallNeeds{}, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        CTaskCallbackManager& callbacks = *context->m_taskCallbacks;
        if (taskId != 0) {
            if (container != nullptr || device != nullptr)
                return FSA_STS_BAD_PARAMETER;
            WaitForTaskFinish(callbacks, context, taskId);
            return FSA_STS_SUCCESS;
        }
        if ((container == nullptr) == (device == nullptr))
            return FSA_STS_BAD_PARAMETER;
        uint32_t lastWaited = 0;
        for (;;) {
            FSA_TASK_DESCRIPTOR first;
            uint32_t found = 0;
            const FSA_STATUS listed = FsaGetTaskList(handle, device, container, &first, &found, sizeof first);
            if (listed != FSA_STS_SUCCESS && listed != FSA_STS_BUFFER_TOO_SMALL)
                return listed;
            if (found == 0)
                break;
            // A job that has ended but is still listed first would be waited
            // for again and again.
            if (first.TaskId == lastWaited)
                break;
            WaitForTaskFinish(callbacks, context, first.TaskId);
            lastWaited = first.TaskId;
            if (found <= 1)
                break;
        }
        return FSA_STS_SUCCESS;
    });
}

uint32_t FtaFinishJob(FSA_HANDLE handle, uint32_t jobId, uint32_t value)
{
    FsaApiEntryExit trace("FtaFinishJob");
    return jobServiceRequest(handle, AIF_REQ_FINISH_JOB, jobId, value);
}

uint32_t FtaUpdateJob(FSA_HANDLE handle, uint32_t jobId, uint64_t value)
{
    FsaApiEntryExit trace("FtaUpdateJob");
    return jobServiceRequest(handle, AIF_REQ_UPDATE_JOB, jobId, value);
}

FSA_STATUS FtaNotifyFormatComplete(FSA_HANDLE handle, uint32_t containerNumber)
{
    (void)containerNumber; // no drive letters to update on this platform
    return FsaApiCall("FtaNotifyFormatComplete", handle, FsaCallNeeds{},
                      [&](FSAAPI_CONTEXT*) { return FSA_STS_SUCCESS; });
}

FSA_STATUS FtaNotifyAppFilesysChanged(FSA_HANDLE handle, uint32_t containerNumber)
{
    return FsaApiCall("FtaNotifyAppFilesysChanged", handle, FsaCallNeeds{}, [&](FSAAPI_CONTEXT* context) {
        FSA_EVENT_DETAILS details = {};
        tag_FSA_CONTAINER address = {};
        PopulateContainerContents(&address, context, containerNumber);
        std::memcpy(details.bytes, &address, sizeof address);
        AIF_SendEventToAllClients(context, FSA_EM_FILE_SYSTEM_CHANGE, details.bytes);
        return FSA_STS_SUCCESS;
    });
}
