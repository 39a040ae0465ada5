#include "fsaapi/aif/AifTaskLists.h"

#include "fsaapi/aif/AifJobRequest.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/events/AifEventParsing.h"

namespace {

uint32_t translate(const void* fib, AifJobDesc* jobs, size_t recordSize)
{
    const _FIB* answer = static_cast<const _FIB*>(fib);
    const uint32_t count = AifAnswerRecordCount(*answer, recordSize);
    if (jobs != nullptr) {
        const FsaByteReader in(answer->bytes, FSA_FIB_SIZE);
        for (uint32_t i = 0; i < count; ++i)
            jobs[i] = AifReadJobDesc(in, AIF_ANSWER_RECORDS_OFFSET + i * recordSize);
    }
    return count;
}

} // namespace

uint32_t AIF_TranslateJDResponseFIB(const void* fib, AifJobDesc* jobs)
{
    return translate(fib, jobs, AIF_JOB_DESC_SIZE);
}

uint32_t AIF_TranslatePRResponseFIB(const void* fib, AifJobDesc* jobs)
{
    return translate(fib, jobs, AIF_JOB_PROGRESS_REPORT_SIZE);
}

uint32_t AIF_GetTaskListForAll(FSAAPI_CONTEXT* context, AifJobDesc* jobs)
{
    FsaApiEntryExit trace("AIF_GetTaskListForAll");
    const _FIB answer = AifJobRequest(context, AIF_REQ_JOB_LIST, 0);
    return AIF_TranslateJDResponseFIB(&answer, jobs);
}

uint32_t AIF_GetTaskListForContainer(FSAAPI_CONTEXT* context, uint32_t containerNumber, AifJobDesc* jobs)
{
    FsaApiEntryExit trace("AIF_GetTaskListForContainer");
    const _FIB answer = AifJobRequest(context, AIF_REQ_CONTAINER_JOBS, containerNumber);
    return AIF_TranslatePRResponseFIB(&answer, jobs);
}

uint32_t AIF_GetTaskListForScsi(FSAAPI_CONTEXT* context, uint32_t internalDeviceId, AifJobDesc* jobs)
{
    FsaApiEntryExit trace("AIF_GetTaskListForScsi");
    const _FIB answer = AifJobRequest(context, AIF_REQ_DEVICE_JOBS, internalDeviceId);
    return AIF_TranslatePRResponseFIB(&answer, jobs);
}

void AIF_FillinTaskDescriptor(FSAAPI_CONTEXT* context, FSA_TASK_DESCRIPTOR* descriptors, uint32_t count)
{
    const uint32_t serial = context->m_generalInfo.adapterSerial[0];
    for (uint32_t i = 0; i < count; ++i) {
        FSA_TASK_DESCRIPTOR& descriptor = descriptors[i];
        descriptor.AdapterSerial = serial;
        if (descriptor.TaskType > FSA_TASK_TYPE_HIGHEST)
            continue;
        // An unknown job counts as a logical-drive task but names no drive.
        if (FsaIsContainerTask(descriptor.TaskType) && descriptor.Container.containerNumber != FSA_NO_CONTAINER)
            PopulateContainerContents(&descriptor.Container, context, descriptor.Container.containerNumber);
        else if (FsaIsDeviceTask(descriptor.TaskType))
            descriptor.Device.adapterSerial = serial;
    }
}
