#include "fsaapi/aif/FsaTaskRecords.h"

#include "fsaapi/context/FsaContext.h"
#include "fsaapi/devicehandles/ScsiDeviceHandle.h"
#include "fsaapi/events/AifEventParsing.h"
#include "fsaapi/events/EventDetailFills.h"

#include <cstring>

namespace {

enum class JobTarget { Device, LogicalDrive, None };

struct JobTypeRow {
    uint32_t jobType;
    uint32_t taskType;
    JobTarget target;
};

constexpr JobTypeRow JobTypes[] = {
    {2, 0, JobTarget::Device},         {3, 1, JobTarget::Device},         {4, 2, JobTarget::Device},
    {5, 12, JobTarget::Device},        {7, 28, JobTarget::Device},        {9, 31, JobTarget::Device},
    {101, 3, JobTarget::LogicalDrive}, {102, 4, JobTarget::LogicalDrive}, {103, 5, JobTarget::LogicalDrive},
    {105, 7, JobTarget::LogicalDrive}, {106, 8, JobTarget::LogicalDrive}, {107, 9, JobTarget::LogicalDrive},
    {108, 14, JobTarget::LogicalDrive}, {110, 17, JobTarget::LogicalDrive}, {111, 20, JobTarget::LogicalDrive},
    {112, 22, JobTarget::LogicalDrive}, {113, 23, JobTarget::LogicalDrive}, {114, 24, JobTarget::LogicalDrive},
    {115, 25, JobTarget::LogicalDrive}, {116, 26, JobTarget::LogicalDrive}, {117, 27, JobTarget::LogicalDrive},
    {118, 29, JobTarget::LogicalDrive}, {119, 30, JobTarget::LogicalDrive}, {300, 15, JobTarget::LogicalDrive},
    {301, 16, JobTarget::LogicalDrive}, {302, 18, JobTarget::LogicalDrive}, {303, 21, JobTarget::LogicalDrive},
    {400, 19, JobTarget::None},
};

const JobTypeRow* jobTypeRow(uint32_t jobType)
{
    for (const JobTypeRow& row : JobTypes)
        if (row.jobType == jobType)
            return &row;
    return nullptr;
}

// Job states and the task status each stands for.
struct JobStateRow {
    uint32_t jobState;
    uint32_t status;
};

constexpr JobStateRow JobStates[] = {
    {102, 0}, {101, 1}, {1, 2}, {2, 2}, {3, 4}, {4, 3}, {5, 6}, {6, 7},
};
constexpr uint32_t UNKNOWN_JOB_STATE_STATUS = 5;
constexpr uint32_t PROGRESS_COMPLETE = 1000;

uint32_t taskStatus(uint32_t jobState)
{
    for (const JobStateRow& row : JobStates)
        if (row.jobState == jobState)
            return row.status;
    return UNKNOWN_JOB_STATE_STATUS;
}

} // namespace

AifJobDesc AifReadJobDesc(const FsaByteReader& in, size_t offset)
{
    AifJobDesc job;
    job.jobId = in.u32(offset);
    job.jobType = in.u32(offset + 4);
    job.target = in.u32(offset + 8);
    job.unused = in.u32(offset + 12);
    return job;
}

AifJobProgressReport AifReadJobProgressReport(const FsaByteReader& in, size_t offset)
{
    AifJobProgressReport report;
    report.job = AifReadJobDesc(in, offset);
    report.state = in.u32(offset + 16);
    report.unused = in.u32(offset + 20);
    report.totalWork = in.u64(offset + 24);
    report.workDone = in.u64(offset + 32);
    report.word40 = in.u32(offset + 40);
    report.word44 = in.u32(offset + 44);
    return report;
}

bool FsaIsDeviceTask(uint32_t taskType)
{
    switch (taskType) {
    case 0: case 1: case 2: case 12: case 28: case 31:
        return true;
    default:
        return false;
    }
}

bool FsaIsContainerTask(uint32_t taskType)
{
    switch (taskType) {
    case 3: case 4: case 5: case 7: case 8: case 9: case 14: case 15: case 16: case 17: case 18:
    case 20: case 21: case 22: case 23: case 24: case 25: case 26: case 27: case 29: case 30:
        return true;
    default:
        return false;
    }
}

void CB_JobDescToTaskDesc(FSAAPI_CONTEXT* context, const AifJobDesc* job, FSA_TASK_DESCRIPTOR* descriptor)
{
    std::memset(descriptor, 0, sizeof *descriptor);
    descriptor->TaskId = job->jobId;
    descriptor->Device.reserved = 1;
    descriptor->Container.containerNumber = FSA_NO_CONTAINER;
    descriptor->AdapterSerial = EventAdapterSerial(context);
    const JobTypeRow* row = jobTypeRow(job->jobType);
    if (row == nullptr) {
        descriptor->TaskType = FSA_TASK_TYPE_UNKNOWN;
        return;
    }
    descriptor->TaskType = row->taskType;
    if (row->target == JobTarget::Device) {
        SCSI_GetStandardID(context, &descriptor->Device, job->target);
    } else if (row->target == JobTarget::LogicalDrive) {
        PopulateContainerContents(&descriptor->Container, context, job->target);
    }
}

void CB_JobPRToTaskInfo(FSAAPI_CONTEXT* context, FSAAPI_CONTEXT* second, const AifJobProgressReport* report,
                        FSA_TASK_INFO* info)
{
    FSAAPI_CONTEXT* owner = second != nullptr ? second : context;
    std::memset(info, 0, sizeof *info);
    CB_JobDescToTaskDesc(owner, &report->job, &info->Task);
    info->Status = taskStatus(report->state);
    if (report->totalWork != 0) {
        // Wide enough that no amount of work wraps the product.
        const unsigned __int128 thousandths =
            static_cast<unsigned __int128>(report->workDone) * PROGRESS_COMPLETE / report->totalWork;
        info->Progress = thousandths > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(thousandths);
    }
    if (report->state == 1 || report->state == 2)
        info->Progress = PROGRESS_COMPLETE;
    info->Word40 = report->word40;
    info->Word44 = report->word44;
    info->AdapterSerial = EventAdapterSerial(owner);
}
