#include "fsaapi/drivesets/DriveSetSlices.h"

#include "fsaapi/aif/AifJobRequest.h"
#include "fsaapi/aif/AifTaskLists.h"
#include "fsaapi/aif/TaskCallbackCalls.h"
#include "fsaapi/checks/PckDeviceChecks.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/ctrequests/adapter/FsaQorIoConfig.h"
#include "fsaapi/devicehandles/CtSliceFromDriveHandle.h"
#include "fsaapi/devicehandles/FsaSnapshotLookups.h"
#include "fsaapi/devicehandles/ScsiDeviceHandle.h"
#include "fsaapi/drivesets/FsaDriveSets.h"

namespace {

// Answers to a request to end a job that leave the job ended.
bool jobEnded(uint32_t answer)
{
    return answer == AIF_ANSWER_DONE || answer == AIF_ANSWER_NO_SUCH_JOB || answer == AIF_ANSWER_JOB_FINISHED ||
           answer == AIF_ANSWER_JOB_SUSPENDED || answer == AIF_ANSWER_JOB_RUNNING;
}

} // namespace

FSA_STORAGE_DEVICE* DriveSetCheck(const FSAAPI_CONTEXT* context, FSA_STORAGE_DEVICE** devices, const uint32_t* count)
{
    if (count == nullptr || *count == 0 || *count > FSA_DRIVE_SET_MAX || devices == nullptr || *devices == nullptr)
        FsaThrow(FSA_STS_BAD_PARAMETER);
    PCK_ValidateChannelMode(context, FSA_CHANNEL_MODE_SCSI, *devices, *count);
    return *devices;
}

std::vector<uint32_t> DriveSetSlices(FSAAPI_CONTEXT* context, const FSA_STORAGE_DEVICE* devices, uint32_t count)
{
    std::vector<uint32_t> slices(count);
    for (uint32_t i = 0; i < count; ++i) {
        const int handle = static_cast<int>(SCSI_GetInternalID(context, &devices[i]));
        slices[i] = static_cast<uint32_t>(CT_GetSliceFromDriveHandle(context, handle, 1, nullptr));
    }
    return slices;
}

uint32_t DriveSetStopJobs(FSAAPI_CONTEXT* context, uint32_t internalId)
{
    AifJobDesc jobs[AIF_MAX_JOBS];
    uint32_t count = AIF_GetTaskListForScsi(context, internalId, jobs);
    if (count > AIF_MAX_JOBS)
        count = AIF_MAX_JOBS;
    for (uint32_t i = 0; i < count; ++i) {
        const _FIB answer = AifJobRequest(context, AIF_REQ_STOP_JOB, jobs[i].jobId);
        if (!jobEnded(AifAnswerStatus(answer)))
            FsaThrow(FSA_STS_FAILURE);
    }
    for (uint32_t i = 0; i < count; ++i) {
        try {
            if (context->m_taskCallbacks != nullptr)
                WaitForTaskFinish(*context->m_taskCallbacks, context, jobs[i].jobId);
        } catch (FSA_STATUS) {
            // A job whose end cannot be read is judged by the idle check after.
        }
    }
    return count;
}

void DriveSetRequireIdle(FSAAPI_CONTEXT* context, uint32_t internalId)
{
    if (AIF_GetTaskListForScsi(context, internalId, nullptr) != 0)
        FsaThrow(FSA_STS_JOB_RUNNING);
}

FSA_STATUS DriveSetOperation(FSAAPI_CONTEXT* context, QORIO_PHYDEV_OPERATION_LIST operation,
                             std::vector<uint32_t>& slices, FSA_STORAGE_DEVICE* devices, uint32_t* count,
                             bool partialToo)
{
    uint32_t handled = static_cast<uint32_t>(slices.size());
    const FSA_STATUS status = CT_QorIoPhyDevOp(context, operation, slices.data(), &handled, 0);
    if (status != FSA_STS_SUCCESS && !(partialToo && status == FSA_STS_FAILURE))
        return status;
    *count = handled;
    if (FsaGetQorIoConfig(context) != FSA_STS_SUCCESS || context->m_qorIoConfig == nullptr)
        return status;
    const auto& snapshot = context->m_qorIoConfig->m_phyDevs;
    for (uint32_t i = 0; i < handled; ++i) {
        if (slices[i] < snapshot.size())
            FsaSetDeviceLocation(snapshot[slices[i]].get(), &devices[i]);
    }
    return status;
}
