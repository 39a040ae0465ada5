// A job-progress report as an event: FSA_EM_JOB_PROGRESS with the job's
// task information over the first bytes of the details.
#include "fsaapi/aif/AifJobProgress.h"

#include "fsaapi/aif/FsaTaskRecords.h"

#include <cstring>

static_assert(sizeof(FSA_TASK_INFO) <= sizeof(FSA_EVENT_DETAILS), "task information fits the details");

void ParseAifJobProgress(FSAAPI_CONTEXT* context, const AifJobProgressReport* report, uint32_t* eventCode,
                         FSA_EVENT_DETAILS* details)
{
    if (report == nullptr)
        FsaThrow(FSA_STS_BAD_PARAMETER);
    FSA_TASK_INFO info{};
    CB_JobPRToTaskInfo(context, nullptr, report, &info);
    FSA_EVENT_DETAILS decoded{};
    std::memcpy(decoded.bytes, &info, sizeof info);
    if (eventCode != nullptr)
        *eventCode = FSA_EM_JOB_PROGRESS;
    if (details != nullptr)
        *details = decoded;
}
